#pragma once
// The system beep by which the program refuses a key or a move. Each beep is counted, so that
// tests can tell that a refusal was sounded.

#include <functional>

void beep();

int beepsTocados();  // beeps since the start or since the last zerarBeeps()
void zerarBeeps();

// Called at each beep besides the sound; returns the observer it replaces. An empty function
// removes it.
std::function<void()> aoBeep(std::function<void()> observador);
