#include "mail_client.h"

#include <string.h>

namespace {

constexpr char EXACT_TITLE[] = "Quilpen";
constexpr size_t EXACT_TITLE_LENGTH = sizeof EXACT_TITLE - 1;
constexpr char TITLE_ENDING[] = "- Quilpen";
constexpr size_t TITLE_ENDING_LENGTH = sizeof TITLE_ENDING - 1;
constexpr char FRAME_CHILD_CLASS[] = "AfxMDIFrame42s";

// ASCII-only folding: used for the diagnosis, never for the decision itself.
bool EqualIgnoringAsciiCase(const char* a, const char* b, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

bool HasDirectFrameChild(HWND window)
{
    // FindWindowExA with a parent looks at direct children only, never deeper descendants.
    return FindWindowExA(window, nullptr, FRAME_CHILD_CLASS, nullptr) != nullptr;
}

// Lengths and positions are bytes: a double-byte character counts as two.
MailClientVerdict ClassifyTitle(const char* title, size_t length, HWND window)
{
    if (length == EXACT_TITLE_LENGTH) {
        if (memcmp(title, EXACT_TITLE, EXACT_TITLE_LENGTH) != 0) {
            return EqualIgnoringAsciiCase(title, EXACT_TITLE, EXACT_TITLE_LENGTH) ? MailClientVerdict::LetterCase
                                                                                  : MailClientVerdict::NotExactTitle;
        }
        return HasDirectFrameChild(window) ? MailClientVerdict::ExactTitleWithFrameChild
                                           : MailClientVerdict::ExactTitleWithoutFrameChild;
    }
    if (length <= TITLE_ENDING_LENGTH) return MailClientVerdict::TooShort;

    const char* ending = title + length - TITLE_ENDING_LENGTH;
    if (memcmp(ending, TITLE_ENDING, TITLE_ENDING_LENGTH) == 0) return MailClientVerdict::TitleEnding;
    return EqualIgnoringAsciiCase(ending, TITLE_ENDING, TITLE_ENDING_LENGTH) ? MailClientVerdict::LetterCase
                                                                             : MailClientVerdict::WrongEnding;
}

}  // namespace

bool IsMailClientVerdict(MailClientVerdict verdict)
{
    return verdict == MailClientVerdict::TitleEnding || verdict == MailClientVerdict::ExactTitleWithFrameChild;
}

MailClientVerdict CheckMailClientWindow(HWND window, char (&title)[1024], size_t& length)
{
    title[0] = '\0';
    // A failed read (a closed window, a title that cannot be had) counts as an empty title.
    length = GetWindowTextA(window, title, sizeof title) > 0 ? strnlen(title, sizeof title - 1) : 0;
    title[length] = '\0';
    return ClassifyTitle(title, length, window);
}

bool IsMailClientWindow(HWND window)
{
    char title[1024];
    size_t length = 0;
    return IsMailClientVerdict(CheckMailClientWindow(window, title, length));
}
