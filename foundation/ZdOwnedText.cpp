/*
 * Replaces the owned text through ZdCopyString, which also frees the old block.
 */
#include "ZdOwnedText.h"

#include "ZdString.h"

void ZdOwnedText::Set(const char* text) { ZdCopyString(&text_, text); }
