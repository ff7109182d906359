// Single-key input on a Linux terminal: standard input leaves line-by-line mode on
// first use (echo stays on) and is restored when the process exits, normally or by
// SIGINT, SIGTERM, SIGHUP, SIGQUIT or SIGPIPE. Job control keeps working: on Ctrl-Z the
// shell gets the terminal back as it was, and after `fg` the program's mode returns.
//
// Byte level: getch() returns one byte at a time, so a key that sends several bytes
// (Up is 27 91 65) arrives as several getch() results, and kbhit() reports each of them.
#pragma once

void init_terminal();  // saves the attributes, clears ICANON, arranges the restore
void tcatexit();       // puts the saved attributes back

// 1 when a byte can be read within 10 ms, else 0 (a failed wait also gives 0).
int kbhit();
// Waits for the next byte: 0 to 255, or -1 at end of input. A failed wait prints
// "wincompat: select() on fd 0 failed" and gives kGetchFailed.
int getch();

constexpr int kGetchFailed = static_cast<int>(0xDEADBEEFu);  // low byte 0xEF: no key
