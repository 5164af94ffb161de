// Runs that cannot be sound are refused before any output or report file is
// created or changed.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <filesystem>
#include <functional>
#include <string>

#include "RunHarness.h"

namespace {

const std::string kRecord = "C50080003          x\n";

struct Refusal {
  const char* what;
  std::function<void(RunHarness&)> arrange;
  const char* message;  // the error's message starts with this
};

std::string Message(const char* text) { return text; }

// Every refusal: the right message with the run's call-path entry, the input,
// an existing output and an existing report all unchanged, and no new file.
TEST(WrapperRefusal, RefusesBeforeTouchingAnyFile) {
  const Refusal refusals[] = {
      {"missing input", [](RunHarness& r) { r.fields.input = r.folder / "none.txt"; },
       "Input File \"%/none.txt\" cannot be opened: No such file or directory."},
      {"input is a folder", [](RunHarness& r) { r.fields.input = r.folder / "sub"; },
       "Input File \"%/sub\" cannot be opened: Is a directory."},
      {"output folder missing", [](RunHarness& r) { r.fields.output = r.folder / "no/out.txt"; },
       "Output File \"%/no/out.txt\" cannot be created: the folder does not exist."},
      {"report folder missing", [](RunHarness& r) { r.fields.report = r.folder / "no/report.txt"; },
       "Report File \"%/no/report.txt\" cannot be created: the folder does not exist."},
      {"output is a folder", [](RunHarness& r) { r.fields.output = r.folder / "sub"; },
       "Output File \"%/sub\" cannot be created: Is a directory."},
      {"output is the input", [](RunHarness& r) { r.fields.output = r.fields.input; },
       "Output File \"%/in.txt\" is the Input File; the run would destroy its own input."},
      {"output is the input by another spelling", [](RunHarness& r) { r.fields.output = r.folder / "sub/../in.txt"; },
       "Output File \"%/sub/../in.txt\" is the Input File"},
#ifndef _WIN32  // symbolic links need a privilege on Windows
      {"output is a link to the input",
       [](RunHarness& r) {
         ASSERT_EQ(::symlink(r.fields.input.c_str(), (r.folder / "link.txt").c_str()), 0);
         r.fields.output = r.folder / "link.txt";
       },
       "Output File \"%/link.txt\" is the Input File"},
#endif
      {"report is a hard link to the input",
       [](RunHarness& r) {
         std::filesystem::create_hard_link(r.fields.input, r.folder / "hard.txt");
         r.fields.report = r.folder / "hard.txt";
       },
       "Report File \"%/hard.txt\" is the Input File"},
      {"output and report the same", [](RunHarness& r) { r.fields.report = r.folder / "./out.txt"; },
       "Output File \"%/out.txt\" is also the Report File; the report would overwrite the output."},
      {"new output and report the same",
       [](RunHarness& r) {
         r.fields.output = r.folder / "new.txt";
         r.fields.report = r.folder / "sub/../new.txt";
       },
       "Output File \"%/new.txt\" is also the Report File"},
      {"input length 0", [](RunHarness& r) { r.fields.inLength = "0"; },
       "Length of Input Record must be at least 1 (it is 0)."},
      {"input length not a number", [](RunHarness& r) { r.fields.inLength = "abc"; },
       "Length of Input Record must be at least 1 (it is 0)."},
      {"output length negative", [](RunHarness& r) { r.fields.outLength = "-5"; },
       "Length of Output Record must be at least 1 (it is -5)."},
      {"input longer than output", [](RunHarness& r) { r.fields.inLength = "21"; },
       "Length of Input Record (21) is greater than Length of Output Record (20)."},
      {"huge record",
       [](RunHarness& r) {
         r.fields.inLength = "2000000000";
         r.fields.outLength = "2000000000";
       },
       "Length of Input Record is 2000000000; the longest record this program handles is 1000000 characters."},
      {"site column 0", [](RunHarness& r) { r.fields.site = "0"; },
       "ICD-O-2 Topology Start Column must be at least 1 (it is 0)."},
      {"histology column empty", [](RunHarness& r) { r.fields.histology = ""; },
       "ICD-O-2 Histology Start Column must be at least 1 (it is 0)."},
      {"histology beyond input", [](RunHarness& r) { r.fields.histology = "18"; },
       "ICD-O-2 Histology Start Column (18) does not fit in the input record: its 4 characters need a Length of "
       "Input Record of at least 21, not 20."},
      {"behavior beyond input", [](RunHarness& r) { r.fields.behavior = "21"; },
       "ICD-O-2 Behavior Column (21) does not fit in the input record: its 1 character needs a Length of Input "
       "Record of at least 21, not 20."},
      {"ICD-O-3 histology beyond output", [](RunHarness& r) { r.fields.icd3Histology = "99999999999999999999"; },
       "ICD-O-3 Histology Start Column ("},
      {"ICD-O-3 behavior column negative", [](RunHarness& r) { r.fields.icd3Behavior = "-1"; },
       "ICD-O-3 Behavior Column must be at least 1 (it is -1)."},
      {"flags beyond output", [](RunHarness& r) { r.fields.flags = "18"; },
       "Conversion Flags Start Column (18) does not fit in the output record"},
      {"conversion mark beyond output", [](RunHarness& r) { r.fields.conversion = "21"; },
       "ICD-O-3 Conversion Flag Column (21) does not fit in the output record"},
  };
  for (const Refusal& refusal : refusals) {
    RunHarness run;
    ASSERT_TRUE(std::filesystem::create_directory(run.folder / "sub"));
    PutFile(run.fields.input, kRecord);
    PutFile(run.fields.output, "old output");
    PutFile(run.fields.report, "old report");
    refusal.arrange(run);
    const ICDException error = run.RunExpectingError();

    std::string expected = refusal.message;
    if (const auto at = expected.find('%'); at != std::string::npos)
      expected.replace(at, 1, run.folder.Path().string());
    EXPECT_EQ(Message(error.GetMessage()).substr(0, expected.size()), expected) << refusal.what;
    EXPECT_STREQ(error.GetModule(), "Cwrapper") << refusal.what;
    EXPECT_STREQ(error.GetCallPath(), "Wrapper() of Cwrapper") << refusal.what;
    EXPECT_EQ(GetFile(run.folder / "in.txt"), kRecord) << refusal.what;
    EXPECT_EQ(GetFile(run.folder / "out.txt"), "old output") << refusal.what;
    EXPECT_EQ(GetFile(run.folder / "report.txt"), "old report") << refusal.what;
    struct stat status {};
    EXPECT_NE(::stat((run.folder / "new.txt").c_str(), &status), 0) << refusal.what;
  }
}

}  // namespace
