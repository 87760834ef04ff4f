// The column headings of the font report. A column is never narrower than its
// heading, so the listing starts each column's width at its heading's length.
#pragma once

#include "common/short_text.h"

namespace glyphdesk {

struct ReportHeadings {
  ShortText code = Gbk(u8"代码");
  ShortText name = Gbk(u8"字体源名称");
  ShortText common_name = Gbk(u8"字体俗名");
  ShortText size = Gbk(u8"字体大小");
  ShortText date = Gbk(u8"最后修改时间");
};

/// The headings, converted once.
const ReportHeadings& Headings();

}  // namespace glyphdesk
