// SPDX-License-Identifier: MIT
// What a name given to helpview says about the document behind it: the
// folders a bare name is looked up in, the manual pages it may name, and
// the kind of document a file's name says it holds. Pure: no file is read.
#pragma once

#include <string_view>
#include <vector>

#include "services/text.hpp"

namespace helpview {

enum class DocumentKind { HelpFile, Markdown, ManualPage };

struct DocumentType {
    DocumentKind kind = DocumentKind::HelpFile;
    bool compressed = false;  // the name ends in .gz
    // A help file as it stands: shown without conversion.
    bool shown_as_is() const { return kind == DocumentKind::HelpFile && !compressed; }
};

// By the name's last extensions: .gz, then .md or .markdown, or .1 to .9.
DocumentType document_type(std::string_view name);

// The folders of the help path: `helpview_path` split at ':' (empty
// entries skipped) when it is set; otherwise the user's data folder
// (`xdg_data_home`, else `home`/.local/share) and the system's, each with
// /helpview. Null pointers stand for unset variables.
std::vector<Text> help_path_folders(const char* helpview_path, const char* xdg_data_home, const char* home);

// A manual page asked for by name: `name` in `section`, or in any section
// when that is empty.
struct ManualPageName {
    Text name;
    Text section;
    bool operator==(const ManualPageName&) const = default;
};

// The pages a name may mean, in the order to try them: "printf(3)" is
// printf in section 3; "printf.3" printf in section 3, then a page called
// "printf.3"; any other name that page alone.
std::vector<ManualPageName> manual_page_candidates(std::string_view name);

// The reason a failed helpview-build gives, from what it wrote on its
// standard error: the message of its first error, without the file's name
// and the program's; its last line when it has no such error.
Text build_failure_reason(std::string_view errors);

}  // namespace helpview
