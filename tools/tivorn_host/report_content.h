// The report's text: what it holds and what it leaves out, then one section per heading, each
// fact as the system gave it. A function of the facts alone; reading them is report_command's.
#pragma once

#include "messages.h"
#include "report_facts.h"

#include <string>
#include <vector>

// Which windows of the survey the report shows whole: those the listing shows (they pass, nearly
// pass, or are the ghost of one that does) and every window of a program named like the mail
// client. Every other window is counted, and nothing else of it is said.
std::vector<bool> ShownInReport(const Survey& survey, const std::vector<MailClientProgram>& mailClient);

// The report in language. A line that had to be wrapped holds a line feed where it was broken.
std::vector<std::wstring> ReportLines(Language language, const ReportFacts& facts);
