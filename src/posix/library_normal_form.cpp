// SPDX-License-Identifier: MIT
#include "posix/library_normal_form.hpp"

#include <dlfcn.h>

#include <cstdint>
#include <vector>

#ifdef HELPVIEW_UTF8PROC_LIBRARY
#include <utf8proc.h>
#endif

namespace helpview {

namespace {

#ifdef HELPVIEW_UTF8PROC_LIBRARY

using Decompose = utf8proc_ssize_t (*)(const utf8proc_uint8_t*, utf8proc_ssize_t, utf8proc_int32_t*,
                                       utf8proc_ssize_t, utf8proc_option_t);
using DecomposeChar = utf8proc_ssize_t (*)(utf8proc_int32_t, utf8proc_int32_t*, utf8proc_ssize_t,
                                           utf8proc_option_t, int*);
using Normalize = utf8proc_ssize_t (*)(utf8proc_int32_t*, utf8proc_ssize_t, utf8proc_option_t);
using GraphemeBreak = utf8proc_bool (*)(utf8proc_int32_t, utf8proc_int32_t, utf8proc_int32_t*);
using GetProperty = const utf8proc_property_t* (*)(utf8proc_int32_t);

// The characters beyond ASCII with a canonical decomposition lie below this.
constexpr utf8proc_int32_t decomposed_below = 0x30000;

class Utf8procForms final : public NormalForm {
public:
    // Stores the pointer and loads nothing, which lets the constant below be initialized at
    // compile time. The string is not copied and must outlive the object.
    constexpr explicit Utf8procForms(const char* library) : library_(library) {}

    bool available() const override {
        // One attempt is made per object: a library that failed to load is not tried again.
        if (!tried_) load();
        return handle_ != nullptr;
    }

    bool breaks_between(char32_t before, char32_t after, int& state) const override {
        utf8proc_int32_t s = state;
        // Goes through a pointer that load() fills, so available() must have returned true first.
        // The state carries context from pair to pair, as in a run of regional indicators, so one
        // variable has to follow the text in order.
        const bool breaks = grapheme_break_(static_cast<utf8proc_int32_t>(before),
                                            static_cast<utf8proc_int32_t>(after), &s);
        state = s;
        return breaks;
    }

    void compose(std::string_view character, std::u32string& out) const override {
        // Appends to out without clearing it. Like breaks_between, it needs a true available()
        // beforehand.
        const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(character.data());
        const auto size = static_cast<utf8proc_ssize_t>(character.size());
        utf8proc_int32_t one = 0;
        // One character that does not decompose is its own composed form.
        if (const utf8proc_ssize_t n = iterate_(bytes, size, &one); n == size && n > 0) {
            const utf8proc_property_t* p = get_property_(one);
            // UINT16_MAX marks a character without a stored decomposition, and a non-zero type
            // marks a compatibility one, which canonical composition leaves alone. The ligature
            // U+FB01 is thus kept whole, while U+00E9 takes the longer way and comes back as
            // itself.
            if (p->decomp_seqindex == UINT16_MAX || p->decomp_type != 0) {
                out.push_back(static_cast<char32_t>(one));
                return;
            }
        }
        // The member buffer spares an allocation for nearly everything, but it is shared by all
        // calls on this object, so two calls must not overlap.
        utf8proc_int32_t* parts = buffer_;
        std::vector<utf8proc_int32_t> more;
        utf8proc_ssize_t n = decompose_(bytes, size, parts, buffer_size, UTF8PROC_COMPOSE);
        // When the buffer is too small, the library returns the length it needs. A result of 600
        // means 600 slots in the vector and a second, complete pass.
        if (n > buffer_size) {
            more.resize(static_cast<std::size_t>(n));
            parts = more.data();
            n = decompose_(bytes, size, parts, n, UTF8PROC_COMPOSE);
        }
        // Composes in place and returns the new length: "e" followed by U+0301 goes in as two code
        // points and comes out as the single U+00E9. A negative result from the decomposition
        // skips this and reaches the fallback below.
        if (n >= 0) n = normalize_(parts, n, UTF8PROC_COMPOSE);
        if (n < 0) {
            // Not what the decoder took for UTF-8: the characters as they are.
            for (utf8proc_ssize_t i = 0; i < size;) {
                const utf8proc_ssize_t step = iterate_(bytes + i, size - i, &one);
                // Stops at the first sequence that does not decode, keeping what was appended
                // before it. Going on with a step of zero would never end.
                if (step <= 0) break;
                out.push_back(static_cast<char32_t>(one));
                i += step;
            }
            return;
        }
        for (utf8proc_ssize_t i = 0; i < n; ++i) out.push_back(static_cast<char32_t>(parts[i]));
    }

    bool is_form_of_other(char32_t ascii) const override {
        // The first question pays for the scan of the whole range; later ones are a table lookup.
        if (!ascii_forms_known_) find_ascii_forms();
        // The range test has to come first, as the table has 0x80 entries.
        return ascii < 0x80 && ascii_forms_[ascii];
    }

private:
    // Const because available() is, hence the mutable members it fills.
    void load() const {
        tried_ = true;
        // RTLD_NOW makes unresolved symbols fail here and not in a later call; RTLD_LOCAL keeps
        // the library's names from serving other loaded objects.
        void* handle = dlopen(library_, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) return;
        const auto symbol = [handle](const char* name) { return dlsym(handle, name); };
        decompose_ = reinterpret_cast<Decompose>(symbol("utf8proc_decompose"));
        decompose_char_ = reinterpret_cast<DecomposeChar>(symbol("utf8proc_decompose_char"));
        normalize_ = reinterpret_cast<Normalize>(symbol("utf8proc_normalize_utf32"));
        grapheme_break_ = reinterpret_cast<GraphemeBreak>(symbol("utf8proc_grapheme_break_stateful"));
        get_property_ = reinterpret_cast<GetProperty>(symbol("utf8proc_get_property"));
        iterate_ = reinterpret_cast<Iterate>(symbol("utf8proc_iterate"));
        // All or nothing: one missing function counts as no library.
        if (decompose_ == nullptr || decompose_char_ == nullptr || normalize_ == nullptr ||
            grapheme_break_ == nullptr || get_property_ == nullptr || iterate_ == nullptr) {
            dlclose(handle);
            return;
        }
        // Set last, so a non-null handle means that every pointer above is filled. It is kept open
        // from then on, because those pointers lead into the library.
        handle_ = handle;
    }

    // The ASCII characters that are the composed form of another: found once,
    // from the library's own decompositions.
    void find_ascii_forms() const {
        // Set even when the library turns out to be unavailable; the table then stays all false
        // and is not built again.
        ascii_forms_known_ = true;
        if (!available()) return;
        utf8proc_int32_t parts[8];
        for (utf8proc_int32_t c = 0x80; c < decomposed_below; ++c) {
            const utf8proc_property_t* p = get_property_(c);
            // The same test as in compose(): characters without a canonical decomposition cannot
            // turn into another one, which leaves few for the costlier calls.
            if (p->decomp_seqindex == UINT16_MAX || p->decomp_type != 0) continue;
            int boundclass = 0;
            utf8proc_ssize_t n = decompose_char_(c, parts, 8, UTF8PROC_COMPOSE, &boundclass);
            // A count above 8 means that the parts did not fit and the array is incomplete.
            if (n <= 0 || n > 8) continue;
            // Composing again tells true equivalents from accented letters. U+212A, the Kelvin
            // sign, ends as "K" and marks 0x4B; U+00E9 splits into "e" and an accent, then
            // rejoins, and marks nothing.
            n = normalize_(parts, n, UTF8PROC_COMPOSE);
            for (utf8proc_ssize_t i = 0; i < n; ++i)
                if (parts[i] >= 0 && parts[i] < 0x80) ascii_forms_[static_cast<std::size_t>(parts[i])] = true;
        }
    }

    using Iterate = utf8proc_ssize_t (*)(const utf8proc_uint8_t*, utf8proc_ssize_t, utf8proc_int32_t*);

    // Room for the decomposition of a line's longest character with marks.
    static constexpr utf8proc_ssize_t buffer_size = 512;

    const char* library_;
    mutable bool tried_ = false;
    mutable void* handle_ = nullptr;
    mutable Decompose decompose_ = nullptr;
    mutable DecomposeChar decompose_char_ = nullptr;
    mutable Normalize normalize_ = nullptr;
    mutable GraphemeBreak grapheme_break_ = nullptr;
    mutable GetProperty get_property_ = nullptr;
    mutable Iterate iterate_ = nullptr;
    mutable utf8proc_int32_t buffer_[buffer_size] = {};
    mutable bool ascii_forms_known_ = false;
    mutable bool ascii_forms_[0x80] = {};
};

#else

// Built without the library's header: text is compared as it is.
class Utf8procForms final : public NormalForm {
public:
    // The same interface as the class above, so the functions at the end compile either way. As
    // available() is false, the other answers are mere placeholders: compose() appends nothing.
    constexpr explicit Utf8procForms(const char*) {}
    bool available() const override { return false; }
    bool breaks_between(char32_t, char32_t, int&) const override { return true; }
    void compose(std::string_view, std::u32string&) const override {}
    bool is_form_of_other(char32_t) const override { return false; }
};

#endif

#ifdef HELPVIEW_UTF8PROC_LIBRARY
// Constant initialization means no code runs at startup and no other static initializer can see it
// half made. The object is const, yet its mutable members are filled on first use.
constinit const Utf8procForms forms(HELPVIEW_UTF8PROC_LIBRARY);
#else
constinit const Utf8procForms forms("");
#endif

}  // namespace

const NormalForm& library_normal_form() {
    return forms;
}

// A separate object with its own handle, buffer and ASCII table, so its outcome does not touch the
// shared one. The name must stay valid as long as the result is in use.
std::shared_ptr<const NormalForm> normal_form_from(const char* library) {
    return std::make_shared<const Utf8procForms>(library);
}

}  // namespace helpview
