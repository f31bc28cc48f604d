/*
 * Builds the game's manual page as one string of troff source. The page is put together from top
 * to bottom: title line, fixed sections, one entry per row of HostOptions::flagTable(), then fixed
 * sections again. Text that comes in as plain words (version, date and the table's fields) goes
 * through roff() first. The literals are troff already, so passing them through it would print
 * their markup as text.
 */
#include "ManPage.h"

#include "HostOptions.h"

namespace {

// troff reads a leading '.' or '\'' as a request and '\\' as an escape; hyphens in flags
// must be '\-' to stay hyphens.
std::string roff(const std::string& text) {
    std::string out;
    for (const char c : text) {
        // Each input character is looked at once, so the backslashes added here are not escaped
        // again: "--data-dir" becomes "\-\-data\-dir".
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    // Done after the loop, or the backslash of "\&" would itself be escaped. "\&" prints nothing
    // but moves the dot off the line's start: ".5" becomes "\&.5". Only the text's first character
    // is checked.
    if (!out.empty() && (out[0] == '.' || out[0] == '\''))
        out.insert(0, "\\&");
    return out;
}

}  // namespace

std::string quorbleManPage(const std::string& version, const std::string& date) {
    std::string page;
    // The quotes keep "quorble" and the version together as one argument of .TH. roff() leaves
    // double quotes as they are, so neither value may hold one.
    page += ".TH QUORBLE 6 \"" + roff(date) + "\" \"quorble " + roff(version) + "\" \"Games\"\n";
    page += ".SH NAME\nquorble \\- spell English words from shuffled letter tiles, with Chinese meanings\n";
    page += ".SH SYNOPSIS\n.B quorble\n[\\fIflags\\fR]\n";
    page +=
        ".SH DESCRIPTION\n"
        "Quorble is a word-spelling game for learners of English. Tap the shuffled letter tiles "
        "into the row before the countdown ends (classic mode, words of three, four or five "
        "letters), build as many words as you can from fourteen tiles in 90 or 180 seconds "
        "(timed mode), or read a Chinese meaning and spell its English word (test mode).\n"
        ".PP\n"
        "In the window the left mouse button is the finger; typed letters pick tiles, Backspace "
        "takes the last one back, Enter checks a word, Escape goes back and F1 is the menu key.\n";
    page += ".SH OPTIONS\n";
    for (const HostOptions::FlagHelp& f : HostOptions::flagTable()) {
        page += ".TP\n";
        // An empty string means none; the pointer is read without a check, so a table row must not
        // hold null.
        if (*f.alias)
            page += "\\fB" + roff(f.alias) + "\\fR, ";
        // .TP takes the next single line as the entry's tag, so alias, flag and argument stay on
        // one line: "-y", "--x" and "N" give "\fB\-y\fR, \fB\-\-x\fR \fIN\fR".
        page += "\\fB" + roff(f.flag) + "\\fR";
        if (*f.argument)
            page += " \\fI" + roff(f.argument) + "\\fR";
        // Appended piece by piece: GCC 12 at -O3 takes a literal prepended to a temporary
        // string for an overlapping copy (a false -Wrestrict).
        page += '\n';
        // The help starts a line of its own, where a leading dot or quote would be read as a
        // request without roff()'s guard.
        page += roff(f.help);
        page += '\n';
    }
    // These paths, variables and exit codes are written by hand, not taken from the flag table, so
    // a change to them in the host has to be repeated here.
    page +=
        ".SH FILES\n"
        ".TP\n.I $XDG_DATA_HOME/quorble/\n"
        "(by default \\fI~/.local/share/quorble/\\fR) the player's settings and best scores, the "
        "local leaderboards and the copied word list; \\fIwindow.lock\\fR is held by the window game "
        "that runs on the folder (one at a time).\n"
        ".TP\n.I $XDG_STATE_HOME/quorble/quorble.log\n"
        "(by default \\fI~/.local/state/quorble/quorble.log\\fR) the log, each line with its time; "
        "the older part in \\fIquorble.log.1\\fR. With \\fB\\-\\-data\\-dir\\fR the log is in that folder.\n"
        ".TP\n.I $XDG_CONFIG_HOME/quorble/settings.json\n"
        "(by default \\fI~/.config/quorble/settings.json\\fR) optional settings of the build: "
        "store link, share links, service identifiers.\n"
        ".SH ENVIRONMENT\n"
        ".TP\n.B QUORBLE_ASSETS\nthe asset root, as \\fB\\-\\-assets\\fR.\n"
        ".TP\n.B QUORBLE_DATA_DIR\nthe writable directory, as \\fB\\-\\-data\\-dir\\fR.\n"
        ".TP\n\\fBLANGUAGE\\fR, \\fBLC_ALL\\fR, \\fBLC_MESSAGES\\fR, \\fBLANG\\fR\n"
        "the language, when \\fB\\-\\-lang\\fR does not say it: the first entry of \\fBLANGUAGE\\fR the "
        "game has (Chinese or English), else the first of the others that is set.\n"
        ".SH EXIT STATUS\n"
        "0 on success, 1 when no window can be opened or the launch, the script or an exit file "
        "failed (standard error says why), 2 for a bad flag.\n"
        ".SH SEE ALSO\n"
        "The documentation in \\fI/usr/share/doc/quorble/\\fR: \\fIdocs/playing.md\\fR (the modes and "
        "keys), \\fIdocs/settings.md\\fR (files and settings), \\fIdocs/headless.md\\fR (headless runs "
        "and the script language).\n";
    return page;
}
