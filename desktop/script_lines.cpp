/*
 * Cuts the stream into lines a character at a time and counts the bytes across calls, so a cap
 * stops the read even in the middle of a line; once an error is set, later calls read nothing.
 */
#include "desktop/script_lines.h"

#include <string_view>

namespace desktop {

bool ScriptLines::next(std::string& line) {
    line.clear();
    if (!error_.empty()) return false;
    std::streambuf* in = in_.rdbuf();
    bool any = false;
    for (int c; (c = in->sbumpc()) != std::char_traits<char>::eof();) {
        any = true;
        if (++read_ > kMaxFileBytes) {
            error_ = "the script is longer than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
            break;
        }
        if (c == '\n') break;
        if (line.size() == kMaxLineBytes) {
            error_ = "the line is longer than " + std::to_string(kMaxLineBytes >> 20) + " MiB";
            break;
        }
        line.push_back(char(c));
    }
    // Text after the last newline still counts as a line.
    if (!any) return false;
    ++number_;
    if (number_ == 1 && std::string_view(line).starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
    return error_.empty();
}

}  // namespace desktop
