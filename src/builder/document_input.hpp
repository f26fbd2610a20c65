// SPDX-License-Identifier: MIT
// What the builder's input is, by its name or --man: Markdown (the default),
// a manual page rendered by the system's formatter, or a compressed file
// taken by its name without .gz (a help file in it is written unchanged).
#pragma once

#include <cstddef>
#include <string>

#include "builder/build.hpp"
#include "services/outcome.hpp"

namespace helpview::builder {

struct Document {
    enum class Kind { Markdown, ManualPage, HelpFile };
    Kind kind = Kind::Markdown;
    std::string bytes;  // the Markdown, the formatter's text, the help file
    bool regular = true;  // read from a regular file
    std::string page, section;  // of a manual page
    std::string title_page;  // the page's own name for its title, when not `page`
    std::string fallback_title;  // the input's name without its extensions
};

// `manual_page`: the input is a page's name ("ls", "printf(3)",
// "printf.3") or, with a slash or naming a file, its source. `limit`
// bounds what is read, decompressed and rendered. `no_such_page` is set
// when the failure is that man knows no page of that name.
Outcome<Document> read_document(const std::string& input, bool manual_page, std::size_t limit,
                                bool* no_such_page = nullptr);

// The builder's exit status when --man names no page: the viewer then says
// "not found", as for a name that names nothing.
constexpr int no_such_page_status = 3;

// Reports go to the reporter; a failure means it holds an error. A help
// file's bytes are moved, not copied.
Outcome<BuiltFile> build_document(Document&& document, const BuildOptions& options, Reporter& reporter);

// Where the output of a manual page goes by default: "ls.1.hlp".
std::string manual_page_output(const Document& document);

}  // namespace helpview::builder
