// SPDX-License-Identifier: MIT
#include "services/document_names.hpp"

namespace helpview {

namespace {

// The size test is strict, so a name that is nothing but the extension does not match: "a.gz" ends
// with ".gz", a bare ".gz" does not.
bool ends_with(std::string_view text, std::string_view end) {
    return text.size() > end.size() && text.substr(text.size() - end.size()) == end;
}

// A section as man names them: a digit, then letters or digits (3, 3p, 1ssl).
bool is_section(std::string_view text) {
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

}  // namespace

DocumentType document_type(std::string_view name) {
    DocumentType type;
    // The .gz goes first so that the kind is read from the name beneath it: "ls.1.gz" becomes
    // "ls.1", a compressed manual page.
    if (ends_with(name, ".gz")) {
        type.compressed = true;
        name.remove_suffix(3);
    }
    // Only the last path component is tested; on the whole path "docs/.md" would pass for
    // Markdown, though its base is only an extension.
    const std::size_t slash = name.rfind('/');
    const std::string_view base = slash == std::string_view::npos ? name : name.substr(slash + 1);
    if (ends_with(base, ".md") || ends_with(base, ".markdown")) {
        type.kind = DocumentKind::Markdown;
    } else if (base.size() > 2 && base[base.size() - 2] == '.' && base.back() >= '1' && base.back() <= '9') {
        // One digit after the dot, with something before it: "ls.1" gets here, while ".1", "x.10"
        // and "printf.3p" stay help files, though is_section accepts "10" and "3p".
        type.kind = DocumentKind::ManualPage;
    }
    return type;
}

std::vector<Text> help_path_folders(const char* helpview_path, const char* xdg_data_home, const char* home) {
    std::vector<Text> folders;
    if (helpview_path != nullptr) {
        std::string_view rest = helpview_path;
        // A variable set to the empty text skips this loop, and the list returned is empty: the
        // default folders stand in only for an unset one.
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            const std::string_view entry = rest.substr(0, colon);
            if (!entry.empty()) folders.emplace_back(entry);
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
        return folders;
    }
    // A relative or empty value is passed over, and `home` is tried instead.
    if (xdg_data_home != nullptr && xdg_data_home[0] == '/') {
        folders.push_back(Text(xdg_data_home) + "/helpview");
    } else if (home != nullptr && home[0] != '\0') {
        folders.push_back(Text(home) + "/.local/share/helpview");
    }
    folders.emplace_back("/usr/local/share/helpview");
    folders.emplace_back("/usr/share/helpview");
    return folders;
}

std::vector<ManualPageName> manual_page_candidates(std::string_view name) {
    std::vector<ManualPageName> pages;
    const std::size_t open = name.rfind('(');
    // `open > 0` comes before name.back(), which needs a name that is not empty. The ')' then lies
    // after the '(', so the length cannot wrap: for "printf(3)" it is 9 - 6 - 2 = 1.
    if (open != std::string_view::npos && open > 0 && name.back() == ')' &&
        is_section(name.substr(open + 1, name.size() - open - 2))) {
        pages.push_back({Text(name.substr(0, open)), Text(name.substr(open + 1, name.size() - open - 2))});
        return pages;
    }
    const std::size_t dot = name.rfind('.');
    if (dot != std::string_view::npos && dot > 0 && is_section(name.substr(dot + 1)))
        pages.push_back({Text(name.substr(0, dot)), Text(name.substr(dot + 1))});
    // The whole name stays as the last candidate because a dot may belong to it: "python3.11"
    // gives python3 in section 11, then "python3.11".
    pages.push_back({Text(name), Text()});
    return pages;
}

Text build_failure_reason(std::string_view errors) {
    std::string_view last;
    for (std::string_view rest = errors; !rest.empty();) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        // Blank lines are skipped so that one at the end does not replace the last message.
        if (line.empty()) continue;
        // "FILE:LINE: error: MESSAGE": the file's name comes first, so the
        // last marker is the one that ends it.
        if (const std::size_t at = line.rfind(": error: "); at != std::string_view::npos)
            return Text(line.substr(at + 9));
        last = line;
    }
    // "helpview-build: FILE: cannot read: REASON", or a message of its own.
    for (const std::string_view marker : {": cannot read: ", ": cannot write: "})
        if (const std::size_t at = last.rfind(marker); at != std::string_view::npos)
            return Text(last.substr(at + marker.size()));
    // Reached when neither marker was found; 16 is the length of the prefix. Empty input gives the
    // empty text.
    if (last.rfind("helpview-build: ", 0) == 0) last.remove_prefix(16);
    return Text(last);
}

}  // namespace helpview
