// The standard template set in its text form, from which the binary block is generated
// (standard_templates_data.cpp, written by the xfile_template_gen tool).
#pragma once

#include <string_view>

namespace xfile {

std::string_view StandardTemplatesText();

}  // namespace xfile
