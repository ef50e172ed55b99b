/*
 * Sorts one UTF-16 unit at a time into ordinary or deceptive by scanning a constant table. Each
 * row pairs a character with the message id of its name and with the blank, the hyphen or the
 * nothing a reader takes it for. No character has two rows, so their order does not affect the
 * result, and a new one needs a row here and its text in the message table.
 */
#include "look_alikes.h"

#include <algorithm>
#include <iterator>

namespace {

// Every blank and dash a Japanese Windows offers, from code page 932 and the Unicode forms around
// it, half- and full-width: what an input method, a word processor or a web page may put in a title.
constexpr LookAlike LOOK_ALIKES[] = {
    {0x0009, Msg::CharacterTab, L' '},
    {0x000A, Msg::CharacterLineFeed, L'\0'},
    {0x000D, Msg::CharacterCarriageReturn, L'\0'},
    {0x00A0, Msg::CharacterNoBreakSpace, L' '},
    {0x2000, Msg::CharacterEnQuad, L' '},
    {0x2001, Msg::CharacterEmQuad, L' '},
    {0x2002, Msg::CharacterEnSpace, L' '},
    {0x2003, Msg::CharacterEmSpace, L' '},
    {0x2004, Msg::CharacterThreePerEmSpace, L' '},
    {0x2005, Msg::CharacterFourPerEmSpace, L' '},
    {0x2006, Msg::CharacterSixPerEmSpace, L' '},
    {0x2007, Msg::CharacterFigureSpace, L' '},
    {0x2008, Msg::CharacterPunctuationSpace, L' '},
    {0x2009, Msg::CharacterThinSpace, L' '},
    {0x200A, Msg::CharacterHairSpace, L' '},
    {0x200B, Msg::CharacterZeroWidthSpace, L' '},
    {0x202F, Msg::CharacterNarrowNoBreakSpace, L' '},
    {0x3000, Msg::CharacterFullWidthSpace, L' '},
    {0xFEFF, Msg::CharacterZeroWidthNoBreakSpace, L' '},
    {0x00AD, Msg::CharacterSoftHyphen, L'-'},
    {0x2010, Msg::CharacterHyphen, L'-'},
    {0x2011, Msg::CharacterNonBreakingHyphen, L'-'},
    {0x2012, Msg::CharacterFigureDash, L'-'},
    {0x2013, Msg::CharacterEnDash, L'-'},
    {0x2014, Msg::CharacterEmDash, L'-'},
    {0x2015, Msg::CharacterHorizontalBar, L'-'},
    {0x2212, Msg::CharacterMinusSign, L'-'},
    {0x2500, Msg::CharacterBoxDrawingHorizontal, L'-'},
    {0x301C, Msg::CharacterWaveDash, L'-'},
    {0x30FC, Msg::CharacterProlongedSoundMark, L'-'},
    {0xFE63, Msg::CharacterSmallHyphenMinus, L'-'},
    {0xFF0D, Msg::CharacterFullWidthHyphenMinus, L'-'},
    {0xFF5E, Msg::CharacterFullWidthTilde, L'-'},
    {0xFF70, Msg::CharacterHalfWidthProlongedSoundMark, L'-'},
};

}  // namespace

// U+3000 gives the row whose looksLike is L' ', and U+2013 one with L'-'. The plain space and
// hyphen-minus have no row, so they give null.
const LookAlike* FindLookAlike(wchar_t character)
{
    const auto row = std::find_if(std::begin(LOOK_ALIKES), std::end(LOOK_ALIKES),
                                  [character](const LookAlike& candidate) { return candidate.character == character; });
    // The end iterator points past the last row and must not be read, hence null. A found row lies
    // in static storage: it stays valid and is not the caller's to free.
    return row != std::end(LOOK_ALIKES) ? row : nullptr;
}
