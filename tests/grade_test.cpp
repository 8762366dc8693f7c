// bipartite-draw --grade run as a teacher runs it: answer sheets of the
// sessions of the built bipartite graded, their right answers worked out
// here by hand; verdicts proved by any odd cycle or two-colouring; sheets of
// another session, and sheets that no page hands in.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "process.h"

namespace {

// The triangle 0 1 2 with the tail 2 3, one pair a loop; its search:
//   1 root 0, 2 enter 1, 3 check 0 (its parent), 4 enter 2, 5 check 1,
//   6 conflict 0, 7 back to 1, 8 back to 0, 9 conflict 2 (0's list),
//   10 back to the root loop, 11 root 3, 12 conflict 2, 13 back to the root loop.
const char* const kTriangleInput = "4\n0 1\n1 2\n1 1\n2 0\n2 3\n-1 -1\n";
// Two triangles, 0 1 2 and 1 2 3, around the 4-cycle 0 1 3 2.
const char* const kTwoTrianglesInput = "4\n0 1\n1 2\n2 0\n1 3\n3 2\n-1 -1\n";
// The 4-cycle 0 1 2 3 and the isolated vertex 4.
const char* const kSquareInput = "5\n0 1\n1 2\n2 3\n3 0\n-1 -1\n";

// Fixture that gives each test a folder of its own. One grading takes two runs: the built program
// turns the typed input into a transcript, then the drawer compares a sheet with that transcript.
class GradeTest : public testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/bipartite-grade-XXXXXX";
    // mkdtemp writes the name it chose over the X's, so the name must be a writable array and not
    // a string literal. When it fails, the assertion leaves SetUp before folder_ is set, and gtest
    // skips the test's body.
    ASSERT_NE(nullptr, mkdtemp(name));
    folder_ = name;
  }
  void TearDown() override { std::system(("rm -rf '" + folder_ + "'").c_str()); }

  // Grades sheet against the session that input typed, both from files.
  RunResult grade(const std::string& input, const std::string& sheet) const {
    const std::string transcript = folder_ + "/session.txt";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the drawer opens it; a named stream would still be open then. Opening also
    // truncates, so one test can grade several times over the same two files.
    std::ofstream(transcript) << runProgram(input).output;
    const std::string path = folder_ + "/sheet.txt";
    std::ofstream(path) << sheet;
    RunOptions options;
    options.program = Program::kDrawer;
    options.arguments = {"--grade", path, transcript};
    // The drawer gets both files as arguments, so its standard input is left empty.
    return runProgram("", options);
  }

  // The hash of input's session, as the grader names it when a sheet
  // names another.
  std::string hashOf(const std::string& input) const {
    // A header without answers is enough here: the session is compared before a missing answer
    // could matter, and the refusal quotes the hash wanted.
    const std::string errors = grade(input, header("0000000000000000")).errors;
    const std::string said = "the transcript's session is ";
    const std::size_t at = errors.find(said);
    // The hash is the 16 characters after the phrase. If the phrase is absent the result is
    // "none", whose length of 4 fails the size check in the test of another session's sheet.
    return at == std::string::npos ? "none" : errors.substr(at + said.size(), 16);
  }

  static std::string header(const std::string& hash) {
    return "bipartite-draw homework 1\nstudent: Ada Lovelace\nsession: " + hash + "\nattempt: 2\n";
  }

  // A sheet of input's session that answers these lines.
  std::string sheetOf(const std::string& input, const std::string& answers) const {
    // Finding the hash runs a whole grading of its own, which leaves a bare header in sheet.txt.
    // As an argument of grade it is finished before grade writes the real sheet over it.
    return header(hashOf(input)) + answers;
  }

  std::string folder_;
};

// The triangle's answers, three of them wrong.
const char* const kTriangleAnswers =
    "pair 1: added\npair 2: added\npair 3: repeat\npair 4: added\npair 5: added\n"
    "step 1: 0\nstep 2: enter\nstep 3: conflict\nstep 4: enter\nstep 5: check\n"
    "step 6: conflict\nstep 7: 1\nstep 8: 0\nstep 9: conflict\nstep 10: 0\n"
    "step 11: 3\nstep 12: conflict\nstep 13: root\n"
    "verdict: no; odd cycle: 1 2 0\n";

// The total is 5 pairs + 13 steps + 1 verdict = 19; pair 3, step 3 and step 10 are wrong, which
// leaves 16. The cycle 1 2 0 is the search's 0 1 2 begun at another vertex and still counts.
// Status 0 says that the sheet was graded, not that its answers are right.
TEST_F(GradeTest, GradesEachAnswerFromTheSessionAndScoresThemAll) {
  const RunResult result = grade(kTriangleInput, sheetOf(kTriangleInput, kTriangleAnswers));
  EXPECT_EQ(
      "pair 1: right\npair 2: right\npair 3: wrong, it was loop\npair 4: right\npair 5: right\n"
      "step 1: right\nstep 2: right\nstep 3: wrong, it was check\nstep 4: right\n"
      "step 5: right\nstep 6: right\nstep 7: right\nstep 8: right\nstep 9: right\n"
      "step 10: wrong, it was root\nstep 11: right\nstep 12: right\nstep 13: right\n"
      "verdict: right\nscore: 16 of 19\n",
      result.output);
  EXPECT_EQ("", result.errors);
  EXPECT_EQ(0, result.status);
}

// A sheet that answers one kind of question alone is graded on it alone:
// the page asked only those.
TEST_F(GradeTest, GradesTheKindsOfQuestionASheetAnswers) {
  // Five pairs and nothing else make the total 5, not 19; only pair 2, called out of range, is
  // wrong.
  const RunResult entry =
      grade(kTriangleInput, sheetOf(kTriangleInput,
                                    "pair 1: added\npair 2: range\npair 3: loop\n"
                                    "pair 4: added\npair 5: added\n"));
  EXPECT_EQ(
      "pair 1: right\npair 2: wrong, it was added\npair 3: right\npair 4: right\n"
      "pair 5: right\nscore: 4 of 5\n",
      entry.output);
  const RunResult verdict =
      grade(kTriangleInput, sheetOf(kTriangleInput, "verdict: no; odd cycle: 0 1 2\n"));
  EXPECT_EQ("verdict: right\nscore: 1 of 1\n", verdict.output);
}

// What a sheet says of its own score counts for nothing: a forged sheet is
// scored by its answers.
TEST_F(GradeTest, ScoresAForgedSheetByItsAnswers) {
  // All five pairs are wrong, and side F holds all four vertices, so every edge lies inside it and
  // the message names 0 1. Five pairs and the verdict make 0 of 6.
  const std::string answers =
      "pair 1: loop\npair 2: loop\npair 3: added\npair 4: loop\npair 5: loop\n"
      "verdict: yes; F: 0 1 2 3; T:\n";
  const RunResult result = grade(kTriangleInput, sheetOf(kTriangleInput, answers));
  EXPECT_EQ(
      "pair 1: wrong, it was added\npair 2: wrong, it was added\npair 3: wrong, it was loop\n"
      "pair 4: wrong, it was added\npair 5: wrong, it was added\n"
      "verdict: wrong, the edge 0 1 lies inside side F\nscore: 0 of 6\n",
      result.output);
  // A score line of the sheet's own is neither believed nor skipped: the whole sheet is refused,
  // with status 1 and no grades on standard output.
  const RunResult claimed =
      grade(kTriangleInput, sheetOf(kTriangleInput, answers + "score: 6 of 6\n"));
  EXPECT_EQ(1, claimed.status);
  EXPECT_EQ("", claimed.output);
}

// One verdict line graded alone. The name becomes part of the gtest test name, so it must be
// unique and made of letters and digits.
struct Verdict {
  const char* name;
  const char* input;
  const char* line;    // the sheet's verdict
  const char* graded;  // the grader's line for it
};

void PrintTo(const Verdict& c, std::ostream* os) { *os << c.name; }

// GradeTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class GradeVerdict : public GradeTest, public testing::WithParamInterface<Verdict> {};

TEST_P(GradeVerdict, IsRightForAnyProofAndSaysWhyElse) {
  const Verdict& c = GetParam();
  const RunResult result = grade(c.input, sheetOf(c.input, std::string(c.line) + "\n"));
  // The expected score follows from the expected line: 1 of 1 for a right verdict, 0 of 1 for any
  // other. A wrong verdict is still a graded sheet, hence status 0 for both.
  const bool right = std::string(c.graded) == "verdict: right";
  EXPECT_EQ(std::string(c.graded) + "\nscore: " + (right ? "1" : "0") + " of 1\n", result.output)
      << result.errors;
  EXPECT_EQ(0, result.status);
}

// Some cases have two faults and fix which one is reported. In 0 1 2 1 3 the closing edge 3 0 is
// missing too, but the repeated 1 is named; 0 1 is also of even length, but its being too short is
// named. The cycle 3 2 1 is right because 3-2, 2-1 and 1-3 are all edges and their number is odd,
// though the search found 0 1 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, GradeVerdict,
    testing::Values(
        Verdict{"TheSearchsCycle", kTwoTrianglesInput, "verdict: no; odd cycle: 0 1 2",
                "verdict: right"},
        Verdict{"AnotherOddCycle", kTwoTrianglesInput, "verdict: no; odd cycle: 3 2 1",
                "verdict: right"},
        Verdict{"AnEvenCycle", kTwoTrianglesInput, "verdict: no; odd cycle: 0 1 3 2",
                "verdict: wrong, an even cycle, of 4 vertices"},
        Verdict{"AClosingEdgeMissing", kTwoTrianglesInput, "verdict: no; odd cycle: 0 1 3",
                "verdict: wrong, not a cycle: 3 and 0 are not neighbours"},
        Verdict{"AVertexTwice", kTwoTrianglesInput, "verdict: no; odd cycle: 0 1 2 1 3",
                "verdict: wrong, not a cycle: it meets 1 twice"},
        Verdict{"AnEdge", kTwoTrianglesInput, "verdict: no; odd cycle: 0 1",
                "verdict: wrong, not a cycle: it has 2 vertices, fewer than 3"},
        Verdict{"YesOfAGraphThatIsNot", kTwoTrianglesInput, "verdict: yes; F: 0 3; T: 1 2",
                "verdict: wrong, the edge 1 2 lies inside side T"},
        Verdict{"TheSearchsSides", kSquareInput, "verdict: yes; F: 0 2 4; T: 1 3",
                "verdict: right"},
        Verdict{"OtherSides", kSquareInput, "verdict: yes; F: 1 3; T: 0 2 4", "verdict: right"},
        Verdict{"AVertexOnNeitherSide", kSquareInput, "verdict: yes; F: 0 2; T: 1 3",
                "verdict: wrong, vertex 4 is on neither side"},
        Verdict{"AnEdgeInsideASide", kSquareInput, "verdict: yes; F: 0 1 4; T: 2 3",
                "verdict: wrong, the edge 0 1 lies inside side F"},
        Verdict{"NoOfABipartiteGraph", kSquareInput, "verdict: no; odd cycle: 0 1 2 3",
                "verdict: wrong, an even cycle, of 4 vertices"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(GradeTest, RefusesASheetOfAnotherSessionNamingBothHashes) {
  const std::string theirs = hashOf(kSquareInput);
  const std::string ours = hashOf(kTriangleInput);
  // Rules out the "none" of a failed hashOf. The next check matters as much: with equal hashes the
  // sheet would belong to this session and no refusal could be expected.
  ASSERT_EQ(16U, ours.size());
  ASSERT_NE(theirs, ours);
  // The verdict is a right one for the triangle, so the session alone is left as a reason to
  // refuse the sheet.
  const RunResult result =
      grade(kTriangleInput, header(theirs) + "verdict: no; odd cycle: 0 1 2\n");
  EXPECT_EQ(1, result.status);
  EXPECT_EQ("", result.output);
  EXPECT_NE(std::string::npos,
            result.errors.find(":3: the sheet is for session " + theirs +
                               ", but the transcript's session is " + ours + "\n"))
      << result.errors;
}

// A sheet that must be refused as a whole, unlike a wrong answer, which is graded. The error
// begins with the number of the offending line; the test adds the path before it and the newline
// after it.
struct Malformed {
  const char* name;
  std::string sheet;  // its header's session left as HASH
  const char* error;  // after the sheet's name
};

void PrintTo(const Malformed& c, std::ostream* os) { *os << c.name; }

class GradeMalformed : public GradeTest, public testing::WithParamInterface<Malformed> {};

TEST_P(GradeMalformed, IsRefusedNamingItsLine) {
  const Malformed& c = GetParam();
  std::string sheet = c.sheet;
  const std::size_t hash = sheet.find("HASH");
  // The real hash comes from running the programs, so it is filled in here and not in the table.
  // With HASH left in, a sheet would name another session and could be refused for that instead of
  // its own fault. Sheets that break off before the session line have no HASH and go in unchanged.
  if (hash != std::string::npos) {
    sheet.replace(hash, 4, hashOf(kTriangleInput));
  }
  const RunResult result = grade(kTriangleInput, sheet);
  EXPECT_EQ(1, result.status);
  // Answers before the offending line may be good, yet none of them is graded.
  EXPECT_EQ("", result.output);
  EXPECT_EQ("bipartite-draw: " + folder_ + "/sheet.txt:" + c.error + "\n", result.errors);
}

const std::string kHeader = "bipartite-draw homework 1\nstudent: Ada\nsession: HASH\nattempt: 1\n";
const std::string kPairs = "pair 1: added\npair 2: added\npair 3: loop\npair 4: added\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, GradeMalformed,
    testing::Values(
        Malformed{"Empty", "",
                  "1: expected 'bipartite-draw homework 1', found the end of the sheet"},
        Malformed{"AnotherHeading", "bipartite-draw homework 2\n",
                  "1: expected 'bipartite-draw homework 1', found 'bipartite-draw homework 2'"},
        Malformed{"NoName", "bipartite-draw homework 1\nstudent: \n",
                  "2: expected 'student: ...', found 'student: '"},
        Malformed{"NoAttempt", "bipartite-draw homework 1\nstudent: Ada\nsession: HASH\n",
                  "4: expected 'attempt: ...', found the end of the sheet"},
        Malformed{"AttemptZero",
                  "bipartite-draw homework 1\nstudent: Ada\nsession: HASH\nattempt: 0\n",
                  "4: expected 'attempt: ...', found 'attempt: 0'"},
        Malformed{"APairLeftOut", kHeader + "pair 1: added\npair 3: loop\n",
                  "6: expected pair 2: ANSWER, found 'pair 3: loop'"},
        Malformed{"APairAfterTheSteps", kHeader + "step 1: 0\npair 1: added\n",
                  "6: expected step 2: ANSWER, found 'pair 1: added'"},
        Malformed{"ThePairsCutShort", kHeader + "pair 1: added\npair 2: added\n",
                  "7: expected pair 3: ANSWER, found the end of the sheet"},
        Malformed{"APairTooMany", kHeader + kPairs + "pair 5: added\npair 6: added\n",
                  "10: expected step 1: ANSWER, found 'pair 6: added'"},
        Malformed{"AnUnknownOutcome", kHeader + "pair 1: joined\n",
                  "5: unknown answer 'joined' to pair 1 (it takes added, range, loop or repeat)"},
        Malformed{"AVertexOutOfTheGraph", kHeader + "step 1: 4\n",
                  "5: unknown answer '4' to step 1 (it takes a vertex, 0 to 3)"},
        Malformed{"AnUnknownWayBack",
                  kHeader + "step 1: 0\nstep 2: enter\nstep 3: check\n"
                            "step 4: enter\nstep 5: check\nstep 6: conflict\nstep 7: up\n",
                  "11: unknown answer 'up' to step 7 (it takes root or a vertex, 0 to 3)"},
        Malformed{"AnUnknownVerdict", kHeader + "verdict: maybe\n", "5: unknown verdict 'maybe'"},
        Malformed{"AVertexOnBothSides", kHeader + "verdict: yes; F: 0 1; T: 1 2 3\n",
                  "5: unknown verdict 'yes; F: 0 1; T: 1 2 3'"},
        Malformed{"ALineAfterTheVerdict",
                  kHeader + "verdict: no; odd cycle: 0 1 2\npair 1: added\n",
                  "6: nothing may follow the verdict"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
