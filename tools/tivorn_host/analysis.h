// Why the plug-in's test takes a window or passes it over, from the window's facts alone: no
// window, no system call. The verdict is the plug-in's own; the findings only explain it.
#pragma once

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
    NoTitle
};

enum class Reason {
    // What keeps a near miss from passing.
    BlanksAfterName,      // bytes: the blanks
    CharactersAfterName,  // characters: what follows the name
    NameLetterCase,       // bytes: the name as written
    NameFullWidth,        // bytes: the name as written
    LookAlikeBlank,       // characters: the one where the blank should be
    NoBlankAfterHyphen,   //
    NameAfterOther,       // characters: the one where "- " should be
    LookAlikeHyphen,      // characters: the one where the hyphen should be
    NoHyphen,             // characters: the one before " Quilpen", none at the title's start
    NameAloneTooShort,    // bytes: the title; number: its length
    ByteDiffers,          // number: the byte's position (from 1); bytes: the title's byte; text: the name's
    FrameDeeper,          // number: the frame window's depth
    FrameClassOneOff,     // text: a direct child's class
    NoChildren,           //
    ChildClasses,         // texts: the direct children's classes
    EndingCutOff,         // number: the whole title's length; bytes: its last bytes
    ReadPartEnds,         // number: the whole title's length; bytes: the last bytes read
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
    std::string bytes;
    std::vector<TitleCharacter> characters;
    std::vector<std::string> texts;
};

struct Findings {
    Verdict verdict = Verdict::NoTitle;
    bool passes = false;
    // A near miss: a title that would pass with a small change at its end, or exactly the name on
    // a window without the frame window as a direct child. Every other failing title is plain.
    bool nearMiss = false;
    std::vector<Finding> reasons;  // a near miss's
    std::vector<Finding> details;
};

Findings Analyze(const WindowFacts& facts);

enum class Warning {
    SeveralPass,            // number: how many pass; only the first gets the command
    TargetHidden,           // a hidden window takes the command before a visible one
    TargetHung,             // the command waits in its queue until the program responds
    TargetHigherIntegrity,  // Windows refuses the post; Retreive still returns 0
    NothingPasses,          // another desktop or session 0 sees none of the user's windows
};

struct DesktopFindings {
    size_t windows = 0;
    size_t passing = 0;
    size_t nearMisses = 0;
    const WindowFacts* target = nullptr;  // the first that passes, which Retreive posts to
    std::vector<Warning> warnings;
};

DesktopFindings AnalyzeDesktop(const std::vector<WindowFacts>& desktop, const std::vector<Findings>& findings,
                               const IntegrityLevel& own);
