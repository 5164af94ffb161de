// The window's temporary review lists (a run's list when no Review File Name
// is given) carry the window's process id in their names.
#pragma once

// Removes the temporary lists that windows which are no longer running left
// in the temporary folder (a window that was killed).
void RemoveStaleTemporaryLists();
