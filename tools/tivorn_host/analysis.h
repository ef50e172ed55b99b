// Why the plug-in's test takes a window or passes it over, from the window's facts alone: no
// window, no system call. The verdict is the plug-in's own; the findings only explain it.
#pragma once

#include "started_programs.h"
#include "tool_place.h"
#include "window_facts.h"

#include <string>
#include <vector>

enum class Verdict {
    Ending,
    ExactWithFrame,
    ExactWithoutFrame,
    LetterCase,
    WrongEnding,
    NotExactName,
    TooShort,
    NoTitle,
    // A near miss whose title is too short only because of what its reasons name ("Quilpen " with
    // its frame child): the verdict line names no form, so the first thing said is the real reason.
    NearMiss,
};

// Which reason comes first, and why. A user mends the first reason first, so it must be the one
// whose change the title needs before any other could help. The test compares the title's last
// bytes, so the reasons go from the title's end towards its start:
//   1. what follows the name (BlanksAfterName, CharactersAfterName): while it is there, the bytes
//      the test compares are not the name at all;
//   2. the name itself (NameLetterCase, NameFullWidth);
//   3. what stands before the name, nearest first: the blank (LookAlikeBlank, NoBlankAfterHyphen,
//      NameAfterOther), then the hyphen (LookAlikeHyphen, NoHyphen);
//   4. the length (NameAloneTooShort), said only when nothing above is wrong.
// A title longer than the bytes read: the cut alone (EndingCutOff) when the whole title would pass;
// else what the bytes read end in (ReadPartEnds), then the whole title's own reasons.
// Exactly the name: the frame window first (FrameDeeper, FrameClassOneOff), then what the window
// has instead (NoChildren, ChildClasses). Seven other bytes: the characters that differ, in order.
// The title's form on the verdict line ("too short") is a reason too, and comes first only when it
// is the real one: a near miss too short only because of a reason above says Verdict::NearMiss.
enum class Reason {
    // What keeps a near miss from passing.
    BlanksAfterName,      // bytes: the blanks
    CharactersAfterName,  // characters: what follows the name
    NameLetterCase,       // characters: the name as written
    NameFullWidth,        // bytes: the name as written
    LookAlikeBlank,       // characters: the one where the blank should be
    NoBlankAfterHyphen,   //
    NameAfterOther,       // characters: the one where "- " should be
    LookAlikeHyphen,      // characters: the one where the hyphen should be
    NoHyphen,             // characters: the one before " Quilpen", none at the title's start
    NameAloneTooShort,    // characters: the title; number: its length
    ByteDiffers,       // number: the first byte's position (from 1); characters: the title's; texts: the name's bytes
    FrameDeeper,       // number: the frame window's depth
    FrameClassOneOff,  // text: a direct child's class
    NoChildren,        //
    ChildClasses,      // texts: the direct children's classes
    EndingCutOff,      // number: the whole title's length; characters: its last ones
    ReadPartEnds,      // number: the whole title's length; characters: the last ones read
    // What the listing adds below a window.
    CutSplitCharacter,        // bytes: the lone first byte read
    CharactersReadOtherwise,  // characters: lost or look-alike ones
    LastBytesRead,            // bytes
};

struct Finding {
    explicit Finding(Reason what) : reason(what) {}
    Reason reason;
    bool wholeTitle = false;  // said of the whole title, beyond the bytes the plug-in reads
    size_t number = 0;
    std::string bytes;  // the bytes of characters, where the finding has characters
    std::vector<TitleCharacter> characters;
    std::vector<std::string> texts;
};

struct Findings {
    Verdict verdict = Verdict::NoTitle;
    bool passes = false;
    // A near miss: a title that would pass with a small change at its end, or exactly the name on
    // a window without the frame window as a direct child. Every other failing title is plain.
    bool nearMiss = false;
    std::vector<Finding> reasons;  // a near miss's, in the order above
    std::vector<Finding> details;
};

Findings Analyze(const WindowFacts& facts);

// The suffix Windows' ghost adds to the hung window's title, in Windows' own language: everything
// from the last " (" on, when the title ends in ")".
std::wstring GhostSuffix(const std::wstring& ghostTitle);

enum class Warning {
    SeveralPass,            // number: how many pass; only the first gets the command
    TargetHidden,           // the command goes to that hidden window, not a visible one
    TargetHung,             // the command waits in its queue until the program responds
    TargetBehindGhost,      // Windows shows its ghost in the target's place
    TargetHigherIntegrity,  // Windows refuses the post; Retreive still returns 0
    ToolOnAnotherDesktop,   // nothing passes, and the facts say this tool sees another desktop
    NoMailClient,           // nothing passes on the user's desktop: not running, or a title that fails
};

// Why ToolOnAnotherDesktop: the first fact that points there.
enum class OtherDesktop { None, SessionZero, NotTheUsersDesktop, NoVisibleWindow };

constexpr size_t NO_WINDOW = static_cast<size_t>(-1);

// Windows' ghost of a hung window, both by their place in the survey.
struct Ghost {
    size_t ghost;
    size_t hung;
};

struct DesktopFindings {
    size_t windows = 0;
    size_t passing = 0;
    size_t nearMisses = 0;
    size_t target = NO_WINDOW;  // the first that passes, which Retreive posts to
    std::vector<Ghost> ghosts;
    size_t targetGhost = NO_WINDOW;
    OtherDesktop otherDesktop = OtherDesktop::None;
    std::vector<Warning> warnings;
};

DesktopFindings AnalyzeDesktop(const std::vector<WindowFacts>& windows, const std::vector<Findings>& findings,
                               const ToolPlace& place);
