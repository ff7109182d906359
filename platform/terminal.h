// Single-key input on a Linux terminal: standard input leaves line-by-line mode on
// first use (echo stays on) and is restored when the process exits, normally or by
// SIGINT, SIGTERM, SIGHUP, SIGQUIT or SIGPIPE, or dies of a fault (SIGABRT, SIGSEGV,
// SIGBUS, SIGFPE). Input typed but not read by then is
// dropped, so no key meant for the program lands on the shell's command line. Job control keeps
// working: on Ctrl-Z the shell gets the terminal back as it was, and after `fg` the program's mode
// returns.
//
// Byte level: getch() returns one byte at a time, so a key that sends several bytes
// (Up is 27 91 65) arrives as several getch() results, and kbhit() reports each of them.
#pragma once

void init_terminal();  // saves the attributes, clears ICANON, arranges the restore
void tcatexit();       // drops unread input, leaves the key screen, puts the attributes back

// The key loop's screen: the terminal's alternate screen (the shell's screen and its
// scrollback stay as they were beneath it) with bracketed paste on (a paste arrives
// between marks, so it can be told from typing). Leaving it, by leave_key_screen or on
// any exit path init_terminal covers, also on Ctrl-Z, puts both back; fg brings it back.
// Nothing is sent when standard output is not a terminal.
void enter_key_screen();
void leave_key_screen();  // flushes stdout first, so what was written stays on the key screen

// The terminal's size in character cells; false when standard output is not a terminal.
bool terminal_size(int* rows, int* columns);

// 1 when a byte can be read within 10 ms, else 0 (a failed wait also gives 0).
int kbhit();
// Waits for the next byte: 0 to 255, or -1 at end of input. A failed wait prints
// "wincompat: select() on fd 0 failed" and gives kGetchFailed.
int getch();

constexpr int kGetchFailed = static_cast<int>(0xDEADBEEFu);  // low byte 0xEF: no key
