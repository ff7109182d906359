// The rack's tempo line on the OSC panel follows what the audio thread does (a followed
// clock's tempo, a Stop from outside, the play key): at each turn of the main loop the
// line is made again and, when it differs from the one drawn, the panel is marked.
// Main thread only; costs a few atomic loads and a short format when nothing changed.
#pragma once

void watch_sync_line();
