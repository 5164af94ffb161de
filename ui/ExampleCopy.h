// The examples installed with the program lie where most users may not write
// (under Program Files on Windows, /usr/share on Linux): a run of an
// installed example would put its output and report there, which a standard
// user's run cannot do, and which leaves files the uninstaller did not
// install. So the window opens a settings file from the installed examples
// folder (or a folder in it) from the user's own copy of that folder, in the
// user's documents folder: the copy is made when an example is first opened,
// and later only a file that is missing from it is copied again (a file the
// user changed stays as it is). The example's relative file names then lead
// into the copy, where the run writes.
#pragma once

#include <string>

// The installed examples and the user's copy of them; `installed` is empty
// when the program runs from no installed layout (a build tree), or the
// user has no documents folder.
struct ExampleFolders {
  std::string installed;
  std::string user;
};

// The examples installed with the running program (found from its own
// location, as the install lays them out) and "icdconvert examples" in the
// user's documents folder.
ExampleFolders ExampleFoldersOfThisProgram();

struct ExampleCopy {
  std::string file;     // the settings file to open: the user's copy, or the one named
  bool copied = false;  // files were copied into the user's folder just now
  std::string problem;  // why the copy could not be made (the file named is then opened)
};

// The settings file to open for `file`: its copy in folders.user when `file`
// lies in folders.installed, copying what is missing there first; else
// `file` itself.
ExampleCopy UserCopyOfExample(const std::string& file, const ExampleFolders& folders);
