// Inputs for the benchmarks: generated files of each record format, the same
// bytes for the same arguments on every run and in every build.
#ifndef ICD_BENCH_SUPPORT_INPUTS_H
#define ICD_BENCH_SUPPORT_INPUTS_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

// Site, histology and behavior of the generated records: valid codes, both
// hand-review kinds and invalid codes, in turn.
inline const char* const kFixedWidthCodes[] = {"C50085003", "C18081403", "C61981403", "C34180703", "C50081200", "C16089303",
                              "C50085801", "C44188320", "D50080003", "C50080053", "C50080004", "C42196853",
                              "C42199811", "C73985103", "C50080009", "C77096803"};

// `records` records of `length` characters (at least 50) with LF line ends,
// codes at columns 11 (site), 21 (histology) and 25 (behavior).
inline void WriteFixedWidthRecords(const std::string& path, long records, int length) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    std::perror(path.c_str());
    std::exit(1);
  }
  std::vector<char> block;
  std::vector<char> record(static_cast<std::size_t>(length) + 1);
  for (long i = 0; i < records; ++i) {
    std::snprintf(record.data(), record.size(), "%010ld", i);
    std::fill(record.begin() + 10, record.begin() + length, ' ');
    const char* codes = kFixedWidthCodes[i % (sizeof kFixedWidthCodes / sizeof kFixedWidthCodes[0])];
    std::copy(codes, codes + 4, record.begin() + 10);      // site at column 11
    std::copy(codes + 4, codes + 9, record.begin() + 20);  // histology at 21, behavior at 25
    for (int k = 50; k < length; ++k) record[static_cast<std::size_t>(k)] = static_cast<char>('A' + (i + k) % 26);
    record[static_cast<std::size_t>(length)] = '\n';
    block.insert(block.end(), record.begin(), record.end());
    if (block.size() > (1 << 20)) {
      std::fwrite(block.data(), 1, block.size(), file);
      block.clear();
    }
  }
  std::fwrite(block.data(), 1, block.size(), file);
  std::fclose(file);
}

inline const char* const kCsvCodes[][3] = {
    {"C50.9", "8500", "3"}, {"C18.0", "8140/3", ""},  {"C619", "8140", "3"}, {"C341", "8070", "3"},
    {"C500", "8120", "0"},  {"C16.0", "8930", "3"},   {"C500", "8580", "1"}, {"C441", "8832", "0"},
    {"D500", "8000", "3"},  {"C500", "8005", "3"},    {"C500", "8000", "4"}, {"C42.1", "9685/3", "3"},
    {"C421", "9981", "1"},  {"C73.9", "8510", "3"},   {"C500", "8000", "9"}, {"C770", "9680", "3"}};

inline const char* const kCsvNotes[] = {"", "\"seen, then referred\"", "\"said \"\"no\"\" twice\"", "routine",
                              "\"two\r\nlines\"", "", "follow-up", ""};

// About `megabytes` MB of a registry extract: a header row of NAACCR names and
// twenty columns of numbers, dates, codes in both forms, quoted names and
// free text with commas, quotes and line breaks inside quotes; CR LF line ends.
inline void WriteCsvExtract(const std::string& path, long megabytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    std::perror(path.c_str());
    std::exit(1);
  }
  std::string block =
      "patientIdNumber,tumorRecordNumber,nameLast,nameFirst,sex,dateOfBirth,dateOfDiagnosis,county,"
      "primarySite,histologyIcdO2,behaviorIcdO2,histologicTypeIcdO3,behaviorCodeIcdO3,grade,laterality,"
      "diagnosticConfirmation,seerSummaryStage,vitalStatus,dateOfLastContact,notes\r\n";
  const long target = megabytes * 1000000;
  long written = 0;
  char row[512];
  for (long i = 0; written + static_cast<long>(block.size()) < target; ++i) {
    const char* const* codes = kCsvCodes[i % 16];
    const int n = std::snprintf(
        row, sizeof row, "%08ld,%02ld,\"Name%ld\",\"First %ld\",%ld,19%02ld%02ld%02ld,20%02ld%02ld%02ld,%03ld,"
        "%s,%s,%s,,,%ld,%ld,%ld,%ld,%ld,20%02ld0101,%s\r\n",
        i, i % 3 + 1, i % 9973, i % 101, i % 2 + 1, i % 100, i % 12 + 1, i % 28 + 1, i % 20, i % 12 + 1, i % 28 + 1,
        i % 200, codes[0], codes[1], codes[2], i % 9, i % 5, i % 9, i % 8, i % 2, i % 24, kCsvNotes[i % 8]);
    block.append(row, static_cast<std::size_t>(n));
    if (block.size() > (1 << 20)) {
      std::fwrite(block.data(), 1, block.size(), file);
      written += static_cast<long>(block.size());
      block.clear();
    }
  }
  std::fwrite(block.data(), 1, block.size(), file);
  std::fclose(file);
}

inline const char* const kXmlSites[] = {"C500", "C180", "C619", "C341", "C739", "C441", "C649", "D500"};
inline const char* const kXmlHistologies[] = {"8500", "8140", "8070", "8120", "8510", "8832", "9731", "8000"};

inline std::string XmlItem(const char* indent, const std::string& id, const std::string& value) {
  return std::string(indent) + "<Item naaccrId=\"" + id + "\">" + value + "</Item>\n";
}

// A NAACCR XML file of `tumors` tumors, each with some 60 items and each
// patient with 20; returns its size in bytes.
inline long long WriteNaaccrXml(const std::string& path, long tumors) {
  std::ofstream out(path, std::ios::binary);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<NaaccrData baseDictionaryUri=\"http://naaccr.org/naaccrxml/naaccr-dictionary-180.xml\" recordType=\"I\" "
         "specificationVersion=\"1.3\" xmlns=\"http://naaccr.org/naaccrxml\">\n"
         "  <Item naaccrId=\"registryId\">0000001234</Item>\n";
  long written = 0;
  for (long patient = 0; written < tumors; ++patient) {
    std::string block = "  <Patient>\n";
    char number[24];
    std::snprintf(number, sizeof number, "%08ld", patient);
    block += XmlItem("    ", "patientIdNumber", number);
    for (int i = 0; i < 19; ++i) block += XmlItem("    ", "patientItem" + std::to_string(i), "P" + std::to_string(i * 7919 % 1000));
    const int count = patient % 9 == 0 ? 2 : 1;
    for (int t = 0; t < count && written < tumors; ++t, ++written) {
      block += "    <Tumor>\n";
      block += XmlItem("      ", "tumorRecordNumber", "0" + std::to_string(t + 1));
      block += XmlItem("      ", "primarySite", kXmlSites[written % 8]);
      block += XmlItem("      ", "histologyIcdO2", kXmlHistologies[(written / 8) % 8]);
      block += XmlItem("      ", "behaviorIcdO2", std::to_string("0123"[written % 4] - '0'));
      if (written % 3 == 0) block += XmlItem("      ", "histologicTypeIcdO3", "8000");
      for (int i = 0; i < 56; ++i)
        block += XmlItem("      ", "tumorItem" + std::to_string(i), std::to_string((written * 31 + i) % 100000));
      block += "    </Tumor>\n";
    }
    block += "  </Patient>\n";
    out << block;
  }
  out << "</NaaccrData>\n";
  out.flush();
  return static_cast<long long>(out.tellp());
}

#endif  // ICD_BENCH_SUPPORT_INPUTS_H
