// SPDX-License-Identifier: MIT
#include "viewer/viewer_flow.hpp"

#include "viewer/screens.hpp"

namespace helpview {

Text command_tail(const Text& raw_tail) {
    const auto first = raw_tail.find_first_not_of(" \t");
    return first == Text::npos ? Text() : raw_tail.substr(first);
}

namespace {

void show_message(Console& console, const Text& name, const char* what) {
    console.write_line(Text());
    console.write_text("Help File ");
    console.write_name(name);
    console.write_text(what);
    console.read_key_line();  // only the Enter matters
}

}  // namespace

namespace {

// The letters A to Z, for a viewer given no case rules.
class AsciiCase final : public CaseRules {
public:
    bool is_upper(char32_t c) const override { return c >= 'A' && c <= 'Z'; }
    char32_t to_lower(char32_t c) const override { return is_upper(c) ? c - 'A' + 'a' : c; }
};

// No normal forms, for a viewer given none: characters compare as they are.
class AsIs final : public NormalForm {
public:
    bool available() const override { return false; }
    bool breaks_between(char32_t, char32_t, int&) const override { return true; }
    void compose(std::string_view, std::u32string&) const override {}
    bool is_form_of_other(char32_t) const override { return false; }
};

}  // namespace

int run_viewer(Console& console, FileTable& files, const Text& raw_tail) {
    static const AsciiCase ascii;
    return run_viewer(console, files, raw_tail, ascii);
}

int run_viewer(Console& console, FileTable& files, const Text& raw_tail, const CaseRules& cases) {
    static const AsIs as_is;
    return run_viewer(console, files, raw_tail, cases, as_is);
}

int run_viewer(Console& console, FileTable& files, const Text& raw_tail, const CaseRules& cases,
               const NormalForm& forms) {
    Text help_file_name;
    Finding finding;
    std::int16_t requested_screen = 0;
    Whereabouts at;  // kept over the return to the menu
    ViewerState state = ViewerState::Start;
    ViewerState waited_in = ViewerState::Pause;  // where a line that finds nothing goes back to

    for (;;) {
        switch (state) {
        case ViewerState::Start:
            // Of an earlier pass only the places jumps left are kept: not a find.
            finding = Finding{};
            finding.cases = &cases;
            finding.forms = &forms;
            finding.typed_charset = console.typed_charset();
            help_file_name = command_tail(raw_tail);
            if (!files.file_exists(help_file_name)) {
                state = ViewerState::NotFound;
                break;
            }
            console.clear_screen();
            if (!files.open_for_reading(help_file_name, help_file)) {
                // It passed the test but cannot be read: say so on the
                // cleared screen instead of showing an empty menu.
                show_message(console, help_file_name, " cannot be opened. Press Enter");
                return 0;
            }
            state = ViewerState::Menu;
            break;
        case ViewerState::NotFound:
            show_message(console, help_file_name, " not found. Press Enter");
            return 0;
        case ViewerState::Menu:
            show_contents_menu(console, files);
            state = ViewerState::Select;
            break;
        case ViewerState::Select:
            state = select_screen(console, requested_screen, finding.typed);
            at.shown = first_screen;  // the search counts on from here
            break;
        case ViewerState::FindAll:
            state = list_screens(console, files, finding, requested_screen, at.wanted);
            at.shown = first_screen;
            break;
        case ViewerState::Search:
            state = search_screen(files, requested_screen, at.shown);
            break;
        case ViewerState::Show:
        {
            arrived_at(at, files.reading_position(help_file));
            // The counts of a find are for the screen shown: over the whole
            // file when a changed file or a new list leaves none to go on from.
            // A changed file is read on from the same place, which may now
            // lie in another screen.
            const bool changed = files.drop_if_changed(help_file);
            if (finding.active && changed)
                count_changed_file(console, files, finding, at.shown, at.place);
            else if (finding.active && finding.counted_for == 0)
                count_whole_file(console, files, finding, at.shown, at.place);
            DrawnScreen drawn;
            state = show_screen(console, files, finding, drawn);
            if (finding.active) count_on(console, files, finding, at.shown, at.place, drawn);
            finding.shown_from = drawn.shown_from;
            if (!drawn.unreadable.empty()) {
                at.unreadable = true;
                at.unreadable_why = drawn.unreadable;
            }
            break;
        }
        case ViewerState::Pause:
        case ViewerState::EndWait:
            waited_in = state;
            at.leaving.reset();  // a jump that found nothing left nothing
            state = after_pause(state == ViewerState::Pause ? pause_screen(console, at, finding)
                                                            : end_wait(console, at, finding),
                                at);
            // Back to the menu, which reads the file afresh.
            if (state == ViewerState::Start) files.close_file(help_file);
            break;
        case ViewerState::Seek:
            state = seek_screen(console, files, finding, at.shown, waited_in);
            break;
        case ViewerState::GoTo:
            state = go_to_screen(console, files, at, waited_in);
            break;
        case ViewerState::Jump:
            state = jump_to_number(console, files, at, waited_in);
            break;
        case ViewerState::Return:
            state = return_to_place(console, files, at, waited_in);
            break;
        case ViewerState::Help:
            if (show_help(console)) {
                state = waited_in;
                break;
            }
            // No copy to put back: the screen is read again.
            at.going_to = at.place;
            state = ViewerState::Return;
            break;
        case ViewerState::Finish:
            files.close_file(help_file);
            return 0;
        }
    }
}

}  // namespace helpview
