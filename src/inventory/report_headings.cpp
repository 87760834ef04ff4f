#include "inventory/report_headings.h"

namespace glyphdesk {

const ReportHeadings& Headings() {
  static const ReportHeadings headings;
  return headings;
}

}  // namespace glyphdesk
