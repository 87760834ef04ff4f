// Why a font was not added, deleted or restored, where the add screen and the
// moves of the delete and restore screens give the same reason: each text
// written once. The interpreter's own messages are used as it words them.
#pragma once

#include <string_view>

#include "common/short_text.h"
#include "platform/error_text.h"
#include "platform/files.h"
#include "platform/font_signature.h"

namespace glyphdesk {

/// The file is not where it is taken from, in the system's words.
inline ShortText FileNotFoundReason() {
  return ShortText(platform::SystemErrorText(platform::win_error::kFileNotFound));
}

/// A name longer than the file system takes: no file of it can be there.
inline ShortText NameTooLongReason() {
  return Gbk(u8"文件名过长。");
}

/// The fonts folder already holds a file of the name, which would be replaced.
inline ShortText AlreadyPresentReason() {
  return Gbk(u8"系统字体库中已有同名文件。");
}

/// The path names a folder, not a file.
inline ShortText NotAFileReason() {
  return Gbk(u8"路径指向的是文件夹，不是文件。");
}

/// The checks could not tell whether the file is there: their listing was
/// cut, empty or unreadable. Nothing was done.
inline ShortText CannotTellReason() {
  return Gbk(u8"无法确定文件是否存在，没有执行。");
}

/// Why a file that is there is no font the system can load, by what its
/// first bytes say it is: a kind the system does not install is named.
inline ShortText NotLoadableReason(platform::FontFileKind kind) {
  switch (kind) {
    case platform::FontFileKind::kWoff:
      return Gbk(u8"文件是 WOFF 网页字体，系统不能安装。");
    case platform::FontFileKind::kWoff2:
      return Gbk(u8"文件是 WOFF2 网页字体，系统不能安装。");
    case platform::FontFileKind::kEmbeddedOpenType:
      return Gbk(u8"文件是 EOT 网页字体，系统不能安装。");
    case platform::FontFileKind::kSvg:
      return Gbk(u8"文件是 SVG 字体，系统不能安装。");
    case platform::FontFileKind::kPcf:
      return Gbk(u8"文件是 PCF 点阵字体，系统不能安装。");
    case platform::FontFileKind::kBdf:
      return Gbk(u8"文件是 BDF 点阵字体，系统不能安装。");
    case platform::FontFileKind::kType1:
      // Its outlines and metrics are two files, registered as a pair in a
      // key of their own; a font here is one file with one value.
      return Gbk(u8"Type 1 字体要 .pfm/.pfb 成对安装，不支持。");
    case platform::FontFileKind::kUnknown:
    case platform::FontFileKind::kSfnt:
    case platform::FontFileKind::kCollection:
    case platform::FontFileKind::kWindowsBitmap:
      break;
  }
  return Gbk(u8"文件不是系统能够加载的字体。");
}

/// Another font has the registry value the file would be registered under.
inline ShortText ValueTakenReason() {
  return Gbk(u8"注册表中已有同名字体。");
}

/// Whether `name` (one file name, no folder) is too long for the file system
/// the commands run on; such a name is refused before any command carries it.
inline bool NameTooLong(std::string_view name) {
  return !platform::FileNameFits(name);
}

}  // namespace glyphdesk
