// Title lines: a project text broken at blanks into up to three lines of a title block's stacked
// fields.
#pragma once

// Breaks `source` into at most *count lines (the callers allow 3) of at most n - 1 characters
// into line1 .. line3 (each at least 52 bytes; cleared first); *count becomes the number of lines
// made. A text shorter than n is line 1. Up to 2n - 1 characters the break is at the blank
// nearest below the middle, and with three lines the second ends at the next blank after half
// the rest (that blank ends line 2 and begins line 3). A text of 2n or more characters is
// wrapped so that nothing is lost: each line takes the words that fit (a word longer than a line
// is cut there and goes on in the next), the blank at a break is dropped, and only the last line
// allowed is cut at the field.
void SplitText3Lines(const char* source, char* line1, char* line2, char* line3, int n, int* count);

// Splits `source` with limit n into the three fields of width n (line 1, 2, 3 in order); a text
// of one line stands in the middle field between two empty ones.
void SplitTitleIntoFields(const char* source, int n, char* field1, char* field2, char* field3);

// The title lines of the drawings, split from the project's texts when the drawings window is
// made: project text 4 (51), text 3 (30) and text 2 (25) into form 3's Text57-59, Text60-62 and
// Text72-74; text 2 into form 4's Text76-78 and form 5's Text53-55.
void SplitShtamp3Titles();
void SplitShtamp4Title();
void SplitShtamp5Title();
