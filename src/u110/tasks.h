#pragma once
// The task steps of a reference run, called by RunReference in this order.
// Each reads InputFile where the previous one stopped and appends its lines
// to ResultFile.

void TaskB();    // Collatz sequence and its statistics
void TaskC();    // tower height from a fall time
void TaskD();    // tax: the smaller root of a quadratic
void TaskE();    // deposit over twelve months; ends its input line
void TaskF();    // the solved board: print and check
void TaskG();    // the puzzle: print, statistics, check, difficulty
void TaskH();    // candidates of three queried cells
void TaskI();    // single-candidate cells, then filled
void TaskJ();    // the board after the fill
void TaskK();    // the solved puzzle
void TaskLMN();  // the ternary parity sequence counts
