#include "toolkit/HelpPages.h"

namespace HelpPages {
namespace {

// One row per page, ten lines each; "" is an empty line.
constexpr const char* kText[kPages][kLines] = {
    // 0: Directory, Path (the path field of the file-name prompt and of Setup)
    {
        "Directory - Press ENTER to display up to 60 files from the",
        "            current directory with the required extension,",
        "            then pick one with the cursor keys and ENTER.",
        "",
        "Path  - Press \\ ENTER to change the current directory.",
        "        Specify a new drive by its letter:  a:",
        "           \"    \"  \"  directory by its whole path, with the",
        "        drive if it changes:  a:\\quorvel\\dat  or  \\quorvel\\dat",
        "",
        "                  F7 - delete   F8 - undelete",
    },
    // 1: Data files, Text files
    {
        "Data files - (.DAT) hold the data used by the program, one",
        "             is active at all times.  To begin, enter a file",
        "             name to start a new file or to find an old one.",
        "             A .DAT file can also be named after the program",
        "             name when the program is started (drive and",
        "             path optional, the extension is .DAT).",
        "",
        "Text files - (.TXT) are for importing & exporting data for",
        "             use with other programs: plain ASCII text, one",
        "             space between fields, CR/LF between records.",
    },
    // 2: Help, Menus, Yes/No, Mouse
    {
        "Help   - This information section is reached by pressing F1,",
        "         or by choosing Help, Info or -=*=- in a menu.",
        "         ENTER, Page Down or Page Up show more information.",
        "",
        "Menus  - Use the cursor keys and ENTER, or type the first",
        "         capitalized letter of a choice.",
        "(y/n)? - Y, y or ENTER for yes;  N, n, ESC or DEL for no.",
        "",
        "Mouse  - With a .MNU mouse-menu program active, the left",
        "         button is ENTER and the right button is ESC.",
    },
    // 3: Introduction
    {
        "Introduction:",
        "   This program catalogues photographs, recordings and other",
        "   items.  Each item is given a File #, and entries describe",
        "   the item and its sections, any number of lines per item.",
        "   Descriptions are identified by category, and the entries",
        "   are sorted and retrieved as desired.",
        "",
        "     - Full details are in the file QUORVEL.DOC. -",
        "",
        "",
    },
    // 4: Sample roll
    {
        "             -= Sample Part of a Photo Roll =-",
        "File #    Section     Description                 Desc. #",
        "",
        "87-133                Plus-X 135-36                     1",
        "87-133                Rolleiflex                        2",
        "87-133                D-76 1:1 6 min. 70%               3",
        "87-133    11-24       Polarizing Filter                 2",
        "87-133                San Francisco                     7",
        "87-133    3,5,8-15    Golden Gate Bridge                6",
        "87-133    2-25        Boats on the Bay                  6",
    },
    // 5: File #'s
    {
        "File #'s:   Refer to the file QUORVEL.DOC for details.",
        "",
        "Standard  uses - or . as a separator and right justifies",
        "          following characters to 4 spaces when sorting.  This",
        "          works for year-sequential File #'s (87-9, 87-10).",
        "Method    uses a starting # if multiple rolls, followed by a",
        "          letter code (which may specify year) and a month-",
        "          day number (11 -Jan 1, 912 -Sep 12, 1021 -Oct 21,",
        "          011 - Nov 1, 0231 - Dec 31).  i.e. LX35 or 3LX0115",
        "ASCII     uses any style desired and sorts in ASCII order.",
    },
    // 6: Descriptions, Frame #'s
    {
        "Descriptions - To keep Descriptions longer than one line",
        "               in order, start them with a sequential number",
        "               and keep the other 3 fields the same.",
        "               87-3   2,5,8     1. Like this...         9",
        "               87-3   2,5,8     2. ...to here.          9",
        "Frame #'s - To enter Frame #'s (-5 thru 50) into Section:",
        "            Place a comma or space between frames (1,2 or 1 2).",
        "            Non numbers are ok (32A).",
        "            For a range of frames use a dash (12-25).",
        "            A blank Section field refers to the entire roll.",
    },
    // 7: Add entries, Read a file, Note
    {
        "Add entries - Select this to add new entries.",
        "Read a file - Inputs a .TXT file written with the Output",
        "              option, so that a word processor can alter",
        "              files.  Another data file is opened through",
        "              Complete.",
        "",
        "Note:  The program and its data are held in memory.  Disk",
        "       files are open only while a whole file is read or",
        "       written.  A data file holds at most 950 entries.",
        "",
    },
    // 8: Adding entries
    {
        "Adding Entries:",
        "    The Arrow, Home and End keys move the cursor.",
        "    ENTER on the bottom line adds the entry.",
        "",
        "    F7  - delete the field",
        "    F8  - undelete the field",
        "    F9  - repeat the field from the prior entry",
        "    F10 - next field",
        "    INS - switches between overwrite and insert mode",
        "",
    },
    // 9: Customize
    {
        "Customize:        The file QUORVEL.DOC has full details.",
        "Up to the first 6 entries in a file can be used for customizing.",
        "Start them with !!.  The next letter specifies the sort if it",
        "is S, M or A.  Text in the other fields can replace the screen",
        "prompts when adding entries.  #'s at the start of the Section",
        "fields let the field name prompts change.  Desc. #'s change the",
        "-= Description Numbers =- prompt.",
        "!!ascii   1. Last Name     0 - Name       5 - Work Phone    1",
        "!!ascii   2. First Name    1 - Address 1  6 - Work Phone    2",
        "!!ascii   3.               2 - Address 2                    3",
    },
    // 10: Review
    {
        "Review:     Changes to entries are done from here.",
        "",
        "Top, Middle, Bottom - Start from that part of the file.",
        "          Added entries stay at the bottom until sorted.",
        "Place   - Go to all or part of a File #.",
        "Line    - Go to a line (record) number.",
        "",
        "Line numbers are shown on the second line from the bottom,",
        "on the right.",
        "",
    },
    // 11: Browsing, Modify
    {
        "While Browsing: use the Cursor, Home, End, PgUp & PgDn keys.",
        "    F7 deletes a record, F8 undeletes it before any motion.",
        "    With a mouse, left and right equal PgUp and PgDn.",
        "",
        "To Modify: bring the record to the marks in the middle and",
        "    press ENTER.  F7, F8, F9 and F10 work as when adding.",
        "    F4, or ENTER on the last field, makes the change;",
        "    ESC leaves the record unchanged.",
        "",
        "",
    },
    // 12: Arranging
    {
        "Arranging:         Standard & Method",
        "    Sort in order by File #, Section, Desc. #, then Desc.",
        "    Within a group of File #'s,",
        "    Desc. #'s 0 - 4 precede Desc #'s 5 - 9.",
        "",
        "                         ASCII",
        "    Sorts by File #, Section, Desc. #, then Description.",
        "",
        "  Pre-select the sort for a data file by adding an entry",
        "  with File # !! followed by: S, M or A - i.e. !!Standard.",
    },
    // 13: Output
    {
        "Output:",
        "",
        "    All   - Output the entire current file.",
        "    Some  - Output part of the current file.",
        "    Multi - Output from selected disk file(s).",
        "",
        "    The data go to the Screen, the Printer or a File.",
        "",
        "",
        "",
    },
    // 14: Output Some
    {
        "Output Some:",
        "      From, To - Limit the range of the report.",
        "      Match    - Enter values to equal.",
        "      And, Or  - Enter an additional set to match.",
        "And - both sets of values must match, Or - either set.",
        "Case is significant in High & Low and optional in Match.",
        "    - Select Proceed when all options are set. -",
        "",
        "With the Method numbering system a '*' followed by the",
        "month/day as a File # will specify a date range - *5 (May).",
    },
    // 15: Report to
    {
        "Report to:",
        "",
        "    Screen  - The report goes to the screen.",
        "    File    - Any file name can be used.  The format with the",
        "              extension .TXT can be read back with",
        "              Input - Read a File.",
        "    Printer - The report goes to the printer.",
        "",
        "",
        "",
    },
    // 16: Printing
    {
        "Printing:",
        "    Header text is printed at the top of each page, and page",
        "    numbers at the middle of the bottom.",
        "    Labels are 3 lines long unless set otherwise (5 lines for",
        "    address labels).  Small print is dot-matrix compressed.",
        "    For other formatting, output to a file and print it from",
        "    a word processor.",
        "",
        "       Press the Space Bar to Pause while Printing.",
        "",
    },
    // 17: Output by
    {
        "Output by:",
        "Entry   - Individual entry lines that meet the selected",
        "          criteria are output.",
        "File #  - All entry lines with the same File # are regarded as",
        "          a group.  If any combination of its lines meet the",
        "          reports criteria then the entire group is output.",
        "Section - Entry lines with the same File # & Section are",
        "          regarded as a group.",
        "Label   - Similar to Section Output with a label format and",
        "          optional Frame # processing of the Section field.",
    },
    // 18: Setup
    {
        "Setup:        Change the initial settings if desired.",
        "",
        "Path    - Where to look for data files.",
        "Sounds  - The sounds you prefer.",
        "Colors  - The colors you prefer.",
        "Display - Switch between Monochrome and Color if the display",
        "          adapter supports it.",
        "After a change the program asks whether to use the new values",
        "and then whether to write them to disk.",
        "To restore the initial settings erase the disk file QUORVEL.INI.",
    },
    // 19: Exit
    {
        "Exit:",
        "Update  & stay - Writes the data to disk; for periodic use",
        "                 while adding entries.",
        "Exit  & update - Offers to sort changed data that is not in",
        "                 order, writes the data if it is new, exits.",
        "No update exit - Exits without writing the data.",
        "Open another   - Closes the current file and opens another.",
        "",
        "A backup copy is retained each time the data are written.",
        "",
    },
    // 20: Problems (shown only when a caller asks for it)
    {
        "Problems:",
        "",
        "Check accessed hardware: disk drives, printers, etc.",
        "For details check the file QUORVEL.DOC.",
        "",
        "",
        "",
        "",
        "",
        "",
    },
};

}  // namespace

std::string_view Line(int page, int line) {
    if (page < 0 || page >= kPages || line < 0 || line >= kLines) return {};
    return kText[page][line];
}

}  // namespace HelpPages
