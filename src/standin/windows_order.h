// The order in which dir lists names: the order of Windows' string
// comparison (CompareStringW with NORM_IGNORECASE, as lstrcmpi calls it, in
// its default "word sort"), in the few rules that decide between file
// names:
//   - hyphen and apostrophe weigh nothing at first ("coop" and "co-op" stay
//     together) and decide only between names otherwise equal, the name
//     without them first;
//   - other punctuation and symbols come before digits, digits before
//     letters, Latin letters before Greek, Greek before Cyrillic, those
//     before kana and Chinese characters;
//   - letter case does not count, and a full-width character weighs as its
//     ASCII form, after it only where all else is equal;
//   - a pinyin letter with a tone mark weighs as its plain letter.
// Chinese characters follow their GBK codes, which is pinyin order for the
// common ones (GB2312's first level) as in the Chinese (PRC) pronunciation
// order; the others follow by code, where Windows has tables of its own.
#pragma once

#include <string_view>

namespace glyphdesk::standin {

/// Below, equal to or above 0 as `a` comes before, with or after `b` (GBK
/// names). Names equal in this order (in letter case alone) compare 0.
int CompareAsWindows(std::string_view a, std::string_view b);

}  // namespace glyphdesk::standin
