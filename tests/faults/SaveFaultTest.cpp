// Every path by which the program replaces a file whole (a settings file, an
// INI document, the review list's Save List As, a run's staged output) on the
// faults a shared folder and a failing disk bring: a name planted where the
// temporary file will go, a target that must stay unreadable to others, and
// every OS call of the save failing in turn.
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../support/FaultEnv.h"
#include "../support/TempFolder.h"
#include "OsEnv.h"
#include "ZdException.h"
#include "ZdIniFile.h"
#include "formats/common/ByteSink.h"
#include "batch/StagedFile.h"
#include "review/ReviewList.h"
#include "review/ReviewListView.h"
#include "settings/AtomicFile.h"

namespace {

const std::string kOld = "[S]\r\na=old\r\n";
const std::string kNew = "[S]\r\na=new\r\n\r\n";  // what the saves below write (but the review list)
// A review list of one row, which Save List As writes back as it stands.
const std::string kList =
    "Record,ID,ID2,Site,ICD-O-2 Histology,ICD-O-2 Behavior,ICD-O-3 Histology,ICD-O-3 Behavior,Hand Review,"
    "Invalid Site,Invalid Histology,Invalid Behavior,Reason\r\n"
    "2,10,01,C500,8120,0,8120,1,1,0,0,0,review one\r\n";

// One way of saving: it prepares what it needs of the files it reads (outside
// any fault), then saves `written` over the target; the save's error
// message, or "" when it succeeded.
struct SavePath {
  const char* what;
  bool messageNamesFile;  // the save's own message names the file (else its caller's does)
  std::string written;
  std::function<std::function<std::string()>(const std::string& target, const std::string& side)> prepare;
};

std::string Failure(const std::string& reason) { return reason.empty() ? "failed" : reason; }

const SavePath kSavePaths[] = {
    {"a settings file", true, kNew,
     [](const std::string& target, const std::string&) {
       return [target] {
         try {
           cvt::ReplaceFileAtomically(target, kNew);
           return std::string();
         } catch (const cvt::FileWriteError& error) {
           return Failure(error.what());
         }
       };
     }},
    {"an INI document", true, kNew,
     [](const std::string& target, const std::string&) {
       auto document = std::make_shared<ZdIniFile>(target.c_str(), true, false);
       document->GetSection("S")->SetString("a", "new");
       return [document] {
         try {
           document->Write(true, ZdIniFile::kReadFlags);
           return std::string();
         } catch (ZdException& error) {
           return Failure(error.GetMessage());
         }
       };
     }},
    {"a review list saved as", true, kList,
     [](const std::string& target, const std::string& side) {
       const std::string list = side + "/list.csv";
       PutFile(list, kList);
       auto opened = std::make_shared<review::ReviewList>();
       std::string error;
       EXPECT_TRUE(opened->Open(list, error)) << error;
       return [opened, target] {
         review::ReviewListView view(*opened);
         std::string message;
         return view.SaveAs(target, message) ? std::string() : Failure(message);
       };
     }},
    {"a staged output written through its descriptor", false, kNew,
     [](const std::string& target, const std::string&) {
       return [target] {
         StagedFile staged;
         ByteSink sink;
         if (staged.Stage(target.c_str()) != StagedFile::Result::kStaged || !sink.Open(staged.Descriptor(), false)) return Failure("create");
         sink.Write(kNew);
         if (!sink.Finish()) return Failure(sink.Error());
         return staged.Commit() ? std::string() : Failure("commit");
       };
     }},
    {"a staged output written by its name", false, kNew,
     [](const std::string& target, const std::string&) {
       return [target] {
         StagedFile staged;
         ByteSink sink;
         if (staged.Stage(target.c_str()) != StagedFile::Result::kStaged || !sink.Open(staged.TemporaryPath().c_str(), false))
           return Failure("create");
         sink.Write(kNew);
         if (!sink.Finish()) return Failure(sink.Error());
         return staged.Commit() ? std::string() : Failure("commit");
       };
     }},
};

std::set<std::string> Names(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// A fresh folder holding the target with the old text (and, for the review
// list, a second folder for the list it reads).
struct Scene {
  TempFolder folder, side;
  std::string target = folder / "doc.ini";
  Scene() { PutFile(target, kOld); }
};

// Every OS call of each save fails in turn, each way (an I/O error, a full
// disk, a short transfer): the save either fails, with a message naming the
// file, the target byte for byte as it was and no temporary file left, or
// succeeds with exactly the new bytes (the old one's backup left beside it
// only when removing it was the call that failed).
TEST(SavePaths, EveryFailingCallLeavesTheOldFileOrWritesTheNewOne) {
  for (const SavePath& path : kSavePaths) {
    SCOPED_TRACE(path.what);
    std::size_t calls = 0;
    std::vector<FaultEnv::Call> kinds;
    {
      Scene scene;
      const auto save = path.prepare(scene.target, scene.side.Path().string());
      FaultEnv counting;
      ASSERT_EQ(save(), "");
      calls = counting.Calls();
      for (std::size_t n = 1; n <= calls; ++n) kinds.push_back(counting.CallAt(n));
      ASSERT_EQ(GetFile(scene.target), path.written);
    }
    for (const FaultCase& fault : FaultCases(calls)) {
      SCOPED_TRACE(fault.Describe());
      Scene scene;
      std::string error;
      {
        const auto save = path.prepare(scene.target, scene.side.Path().string());
        FaultEnv failing(fault);
        error = save();
      }
      if (error.empty()) {
        EXPECT_EQ(GetFile(scene.target), path.written);
      } else {
        EXPECT_EQ(GetFile(scene.target), kOld) << error;
        if (path.messageNamesFile) {
          EXPECT_NE(error.find("doc.ini"), std::string::npos) << error;
        }
      }
      std::set<std::string> left = Names(scene.folder.Path());
      // The old file's backup, whose removal was the call that failed after
      // all was done, stays until a later save finds its process ended.
      if (error.empty() && kinds[fault.call - 1] == FaultEnv::Call::kRemove)
        std::erase_if(left, [](const std::string& name) { return name.ends_with(".bak"); });
      EXPECT_EQ(left, std::set<std::string>{"doc.ini"}) << error;
    }
  }
}

// A name planted where a save's temporary file will go (a symbolic link into
// another file, in a folder others may write) is never followed: the save
// creates its file exclusively under another name.
TEST(SavePaths, ALinkPlantedAtTheTemporaryNameIsNeverFollowed) {
#ifdef _WIN32
  GTEST_SKIP() << "symbolic links need a privilege on Windows; CREATE_NEW is what refuses a planted name there";
#else
  for (const SavePath& path : kSavePaths) {
    SCOPED_TRACE(path.what);
    Scene scene;
    const std::string victim = scene.side / "victim";
    PutFile(victim, "victim");
    const auto save = path.prepare(scene.target, scene.side.Path().string());
    // The next names this process takes for doc.ini: ".doc.ini.PID.N.tmp".
    std::string taken;
    {
      os::FileReplacement probe;
      ASSERT_TRUE(probe.Begin(scene.target));
      taken = probe.TempName();
    }
    const std::string stem = taken.substr(0, taken.rfind('.', taken.size() - 5) + 1);
    const unsigned next = std::stoul(taken.substr(stem.size())) + 1;
    for (unsigned n = next; n < next + 3; ++n)
      ASSERT_EQ(::symlink(victim.c_str(), (stem + std::to_string(n) + ".tmp").c_str()), 0);
    EXPECT_EQ(save(), "");
    EXPECT_EQ(GetFile(scene.target), path.written);
    EXPECT_EQ(GetFile(victim), "victim");
  }
#endif
}

// Stands in for the file calls and records the widest permissions any file
// other than the target had while a save wrote to it.
class PermissionWatch : public os::EnvWrapper {
 public:
  PermissionWatch() : os::EnvWrapper(&os::CurrentEnv()) { os::SetEnv(this); }
  ~PermissionWatch() override { os::SetEnv(Target()); }
  unsigned Widest() const { return widest_; }

  int64_t Write(int fd, const void* buffer, int64_t count) override {
    Note(fd);
    return Target()->Write(fd, buffer, count);
  }
  int Open(const char* name, const os::OpenMode& mode) override {
    const int fd = Target()->Open(name, mode);
    if (fd >= 0 && mode.create) Note(fd);
    return fd;
  }

 private:
  void Note(int fd) {
    os::FileStatus status;
    if (Target()->Status(fd, status) && status.regular) widest_ |= status.permissions & 0777;
  }
  unsigned widest_ = 0;
};

// A target only its owner may read stays so through a save: the temporary
// file is never more open than the target from the moment it exists (never
// the usual permissions), and the saved file keeps the target's.
TEST(SavePaths, TheNewFileIsNeverMoreReadableThanTheTarget) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX permission bits; Windows keeps the security descriptor (tests/windows)";
#else
  for (const SavePath& path : kSavePaths) {
    SCOPED_TRACE(path.what);
    Scene scene;
    ASSERT_EQ(::chmod(scene.target.c_str(), 0600), 0);
    const auto save = path.prepare(scene.target, scene.side.Path().string());
    unsigned widest = 0;
    {
      PermissionWatch watch;
      EXPECT_EQ(save(), "");
      widest = watch.Widest();
    }
    EXPECT_EQ(widest & ~0600u, 0u) << std::oct << widest;
    struct stat status {};
    ASSERT_EQ(::stat(scene.target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(GetFile(scene.target), path.written);
  }
#endif
}

}  // namespace
