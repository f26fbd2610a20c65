// SPDX-License-Identifier: MIT
#include "builder/document_input.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "builder/geometry.hpp"
#include "builder/gzip_input.hpp"
#include "builder/man_page.hpp"
#include "posix/builder_files/input_file.hpp"
#include "posix/child_process.hpp"
#include "posix/posix_file_system.hpp"
#include "services/document_names.hpp"

namespace helpview::builder {

namespace {

// man-db's default width: its lines end two columns short of it.
constexpr int man_width = 80;

// The most a compressed input may unpack to, or a formatter write: far
// beyond any real document (the longest installed pages and Markdown run
// to a few MB), and all that a small file can make the builder hold.
constexpr std::size_t largest_unpacked = std::size_t{64} << 20;

std::string base_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string without_extension(std::string name) {
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

// A page's name and section from its source's name: ls.1.gz is ls in 1.
void name_page(Document& document, const std::string& source) {
    std::string base = base_of(source);
    for (const char* packed : {".gz", ".bz2", ".xz", ".lzma", ".zst", ".Z"}) {
        const std::string end = packed;
        if (base.size() > end.size() && base.compare(base.size() - end.size(), end.size(), end) == 0) {
            base.resize(base.size() - end.size());
            break;
        }
    }
    const std::size_t dot = base.rfind('.');
    document.page = dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
    document.section = dot == std::string::npos || dot == 0 ? std::string() : base.substr(dot + 1);
    document.fallback_title = document.page;
}

// The locale for man: the user's language for its translations, and UTF-8
// text whatever the terminal's character set.
std::vector<std::string> formatter_environment() {
    std::vector<std::string> environment = environment_with({"PATH", "HOME", "MANPATH", "MANSECT", "LANGUAGE"});
    std::string language;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0') {
            language = value;
            break;
        }
    }
    if (!language.empty()) {
        environment.push_back("LANG=" + language);
        environment.push_back("LC_MESSAGES=" + language);
    }
    environment.emplace_back("LC_CTYPE=C.UTF-8");
    // man's own width, whose lines fit a row: the page man shows, served
    // from its preformatted cache where it has one.
    environment.push_back("MANWIDTH=" + std::to_string(man_width));
    // Overstrike as it stands (taken out here) spares man a filter; never
    // colour escapes in its place.
    environment.emplace_back("MAN_KEEP_FORMATTING=1");
    environment.emplace_back("GROFF_NO_SGR=1");
    return environment;
}

// The first line of what a program said on its standard error.
std::string first_line(const std::string& errors) {
    std::string line = errors.substr(0, errors.find('\n'));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

// man-db's status when no page has the name, or none it could render.
constexpr int man_found_nothing = 16;

// man found no page of the name: its status says so, or, for a name whose
// first word could be a section ("8 mount"), a usage status and its line.
bool found_nothing(const ChildResult& run) {
    return run.status == man_found_nothing || (run.status == 1 && run.errors.starts_with("No manual entry for "));
}

// What man said of a page it found and could not render ("man: can't
// resolve man1/x.1"): its own messages start with its name, the line that
// no page has the name does not. Empty when it said only that.
std::string why_not_rendered(const std::string& errors) {
    for (std::size_t at = 0; at < errors.size();) {
        const std::size_t end = std::min(errors.find('\n', at), errors.size());
        if (errors.compare(at, 5, "man: ") == 0) return first_line(errors.substr(at, end - at));
        at = end + 1;
    }
    return {};
}

// `missing` is set when man says no page has the name.
Outcome<std::string> run_formatter(std::vector<std::string> arguments, std::size_t limit, bool* missing = nullptr) {
    ChildCommand command;
    command.arguments = std::move(arguments);
    command.environment = formatter_environment();
    command.output_limit = limit;
    const std::string program = command.arguments.front();
    Outcome<ChildResult> run = run_child(command);
    if (!run) return Failure{program + " cannot be run: " + run.reason()};
    if (run->over_limit) return Failure{"the page's text is larger than " + std::to_string(limit >> 20) + " MiB"};
    if (run->status != 0) {
        std::string why = why_not_rendered(run->errors);
        if (missing != nullptr) *missing = found_nothing(*run) && why.empty();
        if (why.empty()) why = first_line(run->errors);
        if (why.empty()) why = base_of(program) + " ended with status " + std::to_string(run->status);
        return Failure{why};
    }
    // A page that renders to nothing: what the formatter said is the reason
    // (a .so link to a page that is not there).
    if (run->output.find_first_not_of(" \n") == std::string::npos && !run->errors.empty())
        return Failure{first_line(run->errors)};
    return std::move(run->output);
}

std::vector<std::string> man_arguments(const std::string& man, std::initializer_list<const char*> options,
                                       const ManualPageName& page) {
    std::vector<std::string> arguments = {man};
    arguments.insert(arguments.end(), options.begin(), options.end());
    if (!page.section.empty()) {
        arguments.emplace_back("-s");
        arguments.push_back(page.section);
    }
    arguments.emplace_back("--");
    arguments.push_back(page.name);
    return arguments;
}

// Runs of blank lines made one empty line, as man shows a preformatted copy.
void squeeze_blank_lines(std::string& text) {
    std::size_t kept = 0;
    bool after_blank = false;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const bool blank = text.find_first_not_of(" \t\r\f\v", at) >= end;
        if (!(blank && after_blank)) {
            if (!blank) {
                std::memmove(text.data() + kept, text.data() + at, end - at);
                kept += end - at;
            }
            if (end < text.size()) text[kept++] = '\n';
        }
        after_blank = blank;
        at = end + 1;
    }
    text.resize(kept);
}

bool gzip_named(const std::string& path) { return path.size() > 3 && path.compare(path.size() - 3, 3, ".gz") == 0; }

// A gzip file's text within the limit, or why not.
Outcome<std::string> unpacked(const std::string& path, std::size_t limit) {
    Outcome<InputFile> packed = read_input_file(path, limit);
    if (!packed) return Failure{packed.reason()};
    return gunzip(packed->bytes, limit);
}

// The copy man keeps of a page, packed by gzip, as man shows it.
Outcome<std::string> preformatted_copy(const std::string& copy, std::size_t limit) {
    Outcome<std::string> text = unpacked(copy, limit);
    if (!text) return text;
    squeeze_blank_lines(*text);
    return text;
}

// A page's source formatted by man. One packed by gzip is unpacked here
// first within the limit, so that a corrupt one or a bomb is refused with
// its reason rather than shown cut short or formatted without end.
Outcome<std::string> formatted_source(const std::string& man, const std::string& source, std::size_t limit,
                                      bool* missing) {
    if (gzip_named(source))
        if (Outcome<std::string> text = unpacked(source, limit); !text) return Failure{text.reason()};
    return run_formatter(man_arguments(man, {"-l"}, {source, {}}), limit, missing);
}

// A page man keeps only as a copy is found in a folder of copies (cat1).
bool in_copy_folder(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t folder = slash == std::string::npos || slash == 0 ? std::string::npos : path.rfind('/', slash - 1);
    return folder != std::string::npos && path.compare(folder + 1, 3, "cat") == 0;
}

// A page by name as man shows it, found once: `man -w -W` says where its
// source is and where the copy man would show is, when it has a current
// one; without one, man formats the source it found.
Outcome<std::string> render_by_name(const std::string& man, const ManualPageName& page, std::size_t limit,
                                    bool* missing) {
    ChildCommand command;
    command.arguments = man_arguments(man, {"-w", "-W"}, page);
    command.environment = formatter_environment();
    command.output_limit = 64 * 1024;
    Outcome<ChildResult> run = run_child(command);
    // "SOURCE" or "SOURCE COPY", each an absolute path.
    std::string source;
    std::string copy;
    if (run && run->status == 0 && !run->over_limit) {
        source = first_line(run->output);
        const std::size_t gap = source.find(" /");
        if (gap != std::string::npos && source.find(" /", gap + 1) == std::string::npos) {
            copy = source.substr(gap + 1);
            source.resize(gap);
        } else if (gap != std::string::npos) {
            source.clear();
        }
    }
    if (run && found_nothing(*run) && why_not_rendered(run->errors).empty()) {
        if (missing != nullptr) *missing = true;
        return Failure{first_line(run->errors)};
    }
    if (source.empty() || source.front() != '/')
        return run_formatter(man_arguments(man, {}, page), limit, missing);
    if (copy.empty() && in_copy_folder(source)) copy = source;
    // A copy that is no regular file (a FIFO) would keep man waiting: the source is formatted.
    if (!copy.empty() && !posix_file_system().is_regular_file(copy)) copy.clear();
    if (copy.empty()) return formatted_source(man, source, limit, missing);
    // A copy packed otherwise than by gzip: man shows it.
    if (!gzip_named(copy)) return run_formatter(man_arguments(man, {}, page), limit, missing);
    Outcome<std::string> text = preformatted_copy(copy, limit);
    if (text || copy == source) return text;
    // A copy that cannot be read: the page formatted from its source.
    return formatted_source(man, source, limit, missing);
}

// The page's text as man shows it, else mandoc's at 79 columns. For a
// page by name, `page` holds its name and section; for a source, its path.
Outcome<std::string> render(const ManualPageName& page, bool source, std::size_t limit, bool* missing = nullptr) {
    const char* path = std::getenv("PATH");
    const std::string man = find_program("man", path);
    if (!man.empty()) {
        if (!source) return render_by_name(man, page, limit, missing);
        return formatted_source(man, page.name, limit, missing);
    }
    const std::string mandoc = find_program("mandoc", path);
    if (mandoc.empty()) return Failure{"no manual page formatter is installed (man-db or mandoc)"};
    if (!source) return Failure{"pages are found by name with man-db, which is not installed"};
    return run_formatter({mandoc, "-T", "utf8", "-O", "width=" + std::to_string(row_cells), "--", page.name}, limit);
}

// The section the running header names: "LS(1)   User Commands   LS(1)"
// is in 1; "OPENSSL(1SSL)" in 1ssl.
std::string header_section(const std::string& text) {
    const std::size_t start = text.find_first_not_of(" \n");
    if (start == std::string::npos) return {};
    const std::size_t end = text.find('\n', start);
    std::string header = first_line(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    const std::size_t close = header.rfind(')');
    const std::size_t open = header.rfind('(', close);
    if (close == std::string::npos || open == std::string::npos) return {};
    std::string section = header.substr(open + 1, close - open - 1);
    for (char& c : section)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return section;
}

Outcome<Document> read_manual_page(const std::string& input, std::size_t limit, bool* no_such_page) {
    limit = std::min(limit, largest_unpacked);
    Document document;
    document.kind = Document::Kind::ManualPage;
    document.regular = false;
    if (input.find('/') != std::string::npos || posix_file_system().is_regular_file(input)) {
        name_page(document, input);
        Outcome<std::string> text = render({input, {}}, true, limit);
        if (!text) return Failure{text.reason()};
        document.title_page = name_in_page(*text);
        document.bytes = std::move(*text);
        return document;
    }
    // By name, each page the name may mean in turn; the first reason is
    // the one for the name as the user meant it.
    std::string why;
    bool all_missing = true;
    for (const ManualPageName& page : manual_page_candidates(input)) {
        bool missing = false;
        Outcome<std::string> text = render(page, false, limit, &missing);
        if (!text) {
            if (why.empty()) why = text.reason();
            all_missing = all_missing && missing;
            continue;
        }
        document.page = page.name;
        document.section = header_section(*text);
        if (document.section.empty()) document.section = page.section;
        document.fallback_title = page.name;
        document.bytes = std::move(*text);
        return document;
    }
    if (no_such_page != nullptr) *no_such_page = all_missing;
    return Failure{why};
}

}  // namespace

Outcome<Document> read_document(const std::string& input, bool manual_page, std::size_t limit, bool* no_such_page) {
    if (manual_page) return read_manual_page(input, limit, no_such_page);
    const DocumentType type = document_type(input);
    if (type.compressed && type.kind == DocumentKind::ManualPage) return read_manual_page(input, limit, nullptr);
    Outcome<InputFile> read = read_input_file(input, limit);
    if (!read) return Failure{read.reason()};
    InputFile& in = *read;
    Document document;
    document.regular = in.regular;
    document.fallback_title = input == "-" ? std::string("Help") : without_extension(base_of(input));
    if (type.compressed) {
        Outcome<std::string> plain = gunzip(in.bytes, std::min(limit, largest_unpacked));
        if (!plain) return Failure{plain.reason()};
        // gzip in gzip (NAME.md.gz.gz): refused rather than shown as bytes.
        if (plain->size() >= 2 && static_cast<unsigned char>((*plain)[0]) == 0x1F &&
            static_cast<unsigned char>((*plain)[1]) == 0x8B)
            return Failure{"it is compressed twice: unpack it once with gunzip first"};
        document.bytes = std::move(*plain);
        document.fallback_title = without_extension(without_extension(base_of(input)));
        if (type.kind == DocumentKind::HelpFile) document.kind = Document::Kind::HelpFile;
        return document;
    }
    document.bytes = std::move(in.bytes);
    return document;
}

Outcome<BuiltFile> build_document(Document&& document, const BuildOptions& options, Reporter& reporter) {
    switch (document.kind) {
    case Document::Kind::ManualPage:
        return build_manual_page(document.bytes, document.title_page.empty() ? document.page : document.title_page,
                                 document.section, options, reporter);
    case Document::Kind::HelpFile: {
        BuiltFile file;
        file.bytes = std::move(document.bytes);
        file.encoding = starts_with_utf8_mark(file.bytes) ? Encoding::Utf8 : Encoding::Cp437;
        return file;
    }
    case Document::Kind::Markdown:
        break;
    }
    return build_help_file(document.bytes, options, reporter);
}

std::string manual_page_output(const Document& document) {
    return document.page + (document.section.empty() ? "" : "." + document.section) + ".hlp";
}

}  // namespace helpview::builder
