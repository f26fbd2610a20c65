// SPDX-License-Identifier: MIT
// helpview-build: a Markdown document or manual page as a help file.
#include <cstdint>
#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "builder/build.hpp"
#include "builder/characters.hpp"
#include "builder/document_input.hpp"
#include "helpfile/diagnostics.hpp"
#include "services/glyphs.hpp"
#include "services/utf8.hpp"
#include "posix/builder_files/input_file.hpp"
#include "posix/builder_files/output_file.hpp"
#include "posix/fd_io.hpp"
#include "posix/posix_locale.hpp"

namespace {

using namespace helpview;
using namespace helpview::builder;

// Turns one command line into one help file and an exit status. run installs the character tables,
// finds the terminal's charset and has the arguments parsed into a Command; build then reads the
// document, settles the output's name, builds the file in memory and writes it. Helpers return
// failures as Outcome values, and the callers print them and choose the status. Diagnostics and
// the closing summary go to standard error, because standard output may carry the help file
// itself.
const char usage[] =
    "usage: helpview-build [-o OUTPUT] [--title TEXT] [--encoding auto|cp437|utf-8] INPUT.md\n"
    "       helpview-build [-o OUTPUT] [--title TEXT] [--encoding auto|cp437|utf-8] --man PAGE\n"
    "Writes a help file for helpview from a Markdown document: to OUTPUT\n"
    "(\"-\" for standard output), by default to INPUT with .hlp in place of its\n"
    "extension. Reports each problem as FILE:LINE: error|warning: message.\n"
    "--man: PAGE is a manual page (ls, printf(3), printf.3, or the path of its\n"
    "source), rendered by man and written to PAGE.SECTION.hlp by default. An\n"
    "INPUT ending in .gz is decompressed and taken by its name without .gz: a\n"
    "page for .1 to .9, Markdown for .md and .markdown, else a help file.\n"
    "Exit status: 0 written (warnings included), 1 the input has a fault that\n"
    "stops the build, 2 a file could not be read or written or the command line\n"
    "is wrong, 3 --man names no manual page.\n"
    "Options: -o OUTPUT, -oOUTPUT, --output OUTPUT or --output=OUTPUT; --title TEXT\n"
    "or --title=TEXT; --encoding VALUE or --encoding=VALUE; -- ends the options.\n"
    "An INPUT of - is standard input; its help file goes to standard output\n"
    "unless -o names another. helpview-build --help or -h prints this text,\n"
    "helpview-build --version the version.\n";

// Far beyond any real document: the parser reads its input whole.
constexpr std::size_t largest_input = std::size_t{1} << 30;

// What read_command_line gathers for run and build. An input of "-" means standard input, and
// build adds the document's fallback title to the options before they are used.
struct Command {
    enum class Action : std::uint8_t { Build, Help, Version };
    Action action = Action::Build;
    std::string input;
    std::string output;
    // Tells a name given with -o from none given, in which case output_name derives one.
    bool has_output = false;
    bool manual_page = false;
    BuildOptions options;
};

int usage_error(const std::string& message, Charset charset) {
    // The message may quote an argument as typed, so it goes through display_name before it is
    // printed.
    std::cerr << "helpview-build: " << display_name(message, charset) << "\n" << usage;
    return 2;
}

// The input's name with .hlp in place of its extension (a leading dot is
// no extension): notes.md -> notes.hlp, notes -> notes.hlp.
std::string default_output(const std::string& input) {
    const std::size_t slash = input.rfind('/');
    const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = input.rfind('.');
    // The second test covers a dot that leads the name and one in a directory: in "a.d/notes" the
    // dot is at 1 and the name starts at 4, so the result is "a.d/notes.hlp". ".profile" becomes
    // ".profile.hlp".
    if (dot == std::string::npos || dot <= base) return input + ".hlp";
    return input.substr(0, dot) + ".hlp";
}

// A message (UTF-8, it may quote the document) as the terminal can show it
// safely: never a control or a mark with nothing under it.
std::string shown_text(std::string text, Charset charset) {
    // Line breaks and TABs become blanks first, so that a message stays on one line.
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    std::string out;
    CursorColumn unknown;  // no wrapping: the line is the terminal's to fold
    render_utf8_text(out, text, charset, 80, unknown);
    return out;
}

bool output_ok() {
    // Text may still sit in the stream's buffer, so without the flush a failed write, as on a full
    // disk, could go unnoticed and the status would be 0.
    std::cout.flush();
    return static_cast<bool>(std::cout);
}

// UTF-8, like the input: bytes dropped or guessed at would change it silently.
Outcome<void> check_title(std::string_view title) {
    // Steps through one sequence at a time and stops at the first that is not valid, naming the
    // byte it starts with. An empty title passes.
    for (std::string_view rest = title; !rest.empty();) {
        const Utf8Sequence seq = decode_utf8(rest);
        if (seq.status != Utf8Status::Valid)
            return Failure{"--title: byte " + byte_hex(static_cast<unsigned char>(rest.front())) +
                           " is not UTF-8: the title must be UTF-8 text"};
        rest.remove_prefix(seq.size);
    }
    return {};
}

Outcome<EncodingChoice> encoding_named(const std::string& name) {
    // Names are compared exactly, so "UTF-8" in capitals is refused.
    if (name == "auto") return EncodingChoice::Auto;
    if (name == "cp437") return EncodingChoice::Cp437;
    if (name == "utf-8" || name == "utf8") return EncodingChoice::Utf8;
    return Failure{"unknown encoding " + name + " (auto, cp437 or utf-8)"};
}

// The command line, or what is wrong with it.
Outcome<Command> read_command_line(int argc, char** argv) {
    // Arguments are read left to right, and a repeated option replaces the earlier value. The
    // first fault ends the reading, while --help and --version return at once, so whatever follows
    // them is not checked.
    Command command;
    bool options_done = false;
    bool have_input = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option's value: "--name=value", or the next argument.
        const auto value = [&](std::size_t equals, std::string& out) {
            // equals is the length of the option's long name, where its "=" would stand: 8 for
            // --output, 7 for --title, 10 for --encoding. "-o" is shorter than that and falls
            // through to the next argument.
            if (arg.size() > equals && arg[equals] == '=') {
                out = arg.substr(equals + 1);
                return true;
            }
            if (i + 1 >= argc) return false;
            // Moves the outer loop on, so the value is not read again as an argument. It is taken
            // whatever it looks like: "-o --man" names a file "--man".
            out = argv[++i];
            return true;
        };
        std::string v;
        // A lone "-" and an empty argument count as inputs, and after "--" so does everything,
        // even with a leading dash.
        if (options_done || arg == "-" || arg.empty() || arg[0] != '-') {
            if (have_input) return Failure{"more than one input: " + arg};
            command.input = arg;
            have_input = true;
        } else if (arg == "--") {
            options_done = true;
        } else if (arg == "--help" || arg == "-h") {
            command.action = Command::Action::Help;
            return command;
        } else if (arg == "--version") {
            command.action = Command::Action::Version;
            return command;
        } else if (arg == "--man") {
            command.manual_page = true;
        } else if (arg == "-o" || arg == "--output" || arg.rfind("--output=", 0) == 0) {
            if (!value(8, command.output)) return Failure{arg + " needs a file name"};
            command.has_output = true;
        } else if (arg.size() > 2 && arg.rfind("-o", 0) == 0) {
            command.output = arg.substr(2);
            command.has_output = true;
        } else if (arg == "--title" || arg.rfind("--title=", 0) == 0) {
            if (!value(7, v)) return Failure{"--title needs a text"};
            // Checked here so that a bad title stops the program before a file is read.
            if (const Outcome<void> utf8 = check_title(v); !utf8) return Failure{utf8.reason()};
            command.options.title = v;
            // Kept apart from the text, so that an empty title can be told from none.
            command.options.has_title = true;
        } else if (arg == "--encoding" || arg.rfind("--encoding=", 0) == 0) {
            if (!value(10, v)) return Failure{"--encoding needs auto, cp437 or utf-8"};
            const Outcome<EncodingChoice> choice = encoding_named(v);
            if (!choice) return Failure{choice.reason()};
            command.options.encoding = *choice;
        } else {
            return Failure{"unknown option " + arg};
        }
    }
    // Tested after the loop because options may come before or after the input. "--man" alone ends
    // here too, as the page is the input.
    if (!have_input) return Failure{"no input file"};
    // Catches "--output=" and an empty argument after -o, which value accepts.
    if (command.has_output && command.output.empty()) return Failure{"-o needs a file name"};
    return command;
}

// -o's name, else standard output for standard input, the page's name for a
// manual page, the input's with .hlp for a file.
Outcome<std::string> output_name(const Command& command, const Document& in) {
    // The order matters: -o wins over every default, and standard input is settled before the
    // tests on the document.
    if (command.has_output) return command.output;
    if (command.input == "-") return std::string("-");
    if (in.kind == Document::Kind::ManualPage) return manual_page_output(in);
    // Something like a pipe has no name worth deriving from, so one must be given.
    if (!in.regular) return Failure{"not a regular file: give the output's name with -o"};
    return default_output(command.input);
}

// Reads the input, builds and writes the help file: the exit status.
int build(Command& command, Charset charset) {
    const std::string& input = command.input;
    const std::string shown_input = input == "-" ? "(standard input)" : input;
    // Prints the reason and gives back status 2, so that a caller can report and return in one
    // statement.
    const auto fail = [&](const std::string& name, const std::string& what) {
        std::cerr << "helpview-build: " << display_name(name, charset) << ": " << what << "\n";
        return 2;
    };

    // Set by read_document, to tell a page that does not exist from other read failures. Both are
    // printed the same way and differ in the exit status.
    bool no_such_page = false;
    Outcome<Document> in = read_document(input, command.manual_page, largest_input, &no_such_page);
    if (!in) {
        const int status = fail(shown_input, "cannot read: " + in.reason());
        return no_such_page ? no_such_page_status : status;
    }
    const Outcome<std::string> output = output_name(command, *in);
    if (!output) return fail(shown_input, output.reason());
    // Tested before anything is built or written, since writing would replace the source. The
    // names are compared first, then the files, for one file reached by two paths; "-" is exempt,
    // as it stands for two different streams.
    if (*output != "-" && (*output == input || same_file(*output, input)))
        return fail(*output, "is the input: give another output's name with -o");

    // Must be copied before the document is moved into build_document below.
    command.options.fallback_title = in->fallback_title;
    Reporter reporter;
    const Outcome<BuiltFile> built = build_document(std::move(*in), command.options, reporter);
    // Printed before the result is looked at, so that a failed build shows the errors behind its
    // status 1 and a good one its warnings.
    for (Diagnostic d : reporter.finish()) {
        d.message = shown_text(std::move(d.message), charset);
        std::cerr << format_diagnostic(shown_input, d, charset) << "\n";
    }
    if (!built) return 1;

    const std::string shown_output = *output == "-" ? "(standard output)" : *output;
    // Reached only with a finished build, so a document that fails leaves an existing output file
    // as it was.
    const Outcome<Written> written = write_output_file(*output, built->bytes);
    if (!written) return fail(shown_output, "cannot write: " + written.reason());
    // These come from writing, after the reporter has finished, so they are printed here. They do
    // not change the exit status.
    for (const std::string& warning : written->warnings)
        std::cerr << "helpview-build: " << display_name(shown_output, charset)
                  << ": warning: " << shown_text(warning, charset) << "\n";
    // Gives a line such as "helpview-build: notes.hlp: 1 screen, UTF-8", with the reason for the
    // encoding in brackets when there is one.
    std::cerr << "helpview-build: " << display_name(shown_output, charset)
              << ": " << built->screens << (built->screens == 1 ? " screen" : " screens") << ", "
              << (built->encoding == Encoding::Utf8 ? "UTF-8" : "code page 437");
    if (!built->encoding_reason.empty()) std::cerr << " (" << shown_text(built->encoding_reason, charset) << ")";
    std::cerr << "\n";
    return 0;
}

int run(int argc, char** argv) {
    // Widths come from the C library's UTF-8 tables, as the viewer's do.
    static const PosixCharacterTables character_tables;
    // Done before any message is shown or text measured. The tables are static so that the pointer
    // handed over stays valid after run returns.
    install_character_tables(&character_tables);
    const Charset charset = charset_from_locale();
    Outcome<Command> command = read_command_line(argc, argv);
    if (!command) return usage_error(command.reason(), charset);
    switch (command->action) {
    case Command::Action::Help:
        std::cout << usage;
        // The status depends on the text having been written, so a script can tell when it was
        // not.
        return output_ok() ? 0 : 2;
    case Command::Action::Version:
        // Joined at compile time, so HELPVIEW_VERSION has to be a string literal.
        std::cout << "helpview-build " HELPVIEW_VERSION "\n";
        return output_ok() ? 0 : 2;
    case Command::Action::Build: break;
    }
    return build(*command, charset);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        // Written straight to descriptor 2 from a fixed text, without the streams or a new string,
        // as there may be no memory left for either.
        helpview::write_all(2, "helpview-build: out of memory\n");
        return 2;
    }
}
