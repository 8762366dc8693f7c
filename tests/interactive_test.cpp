// The program driven through pipes one answer at a time, each typed only
// after its prompt has arrived: a prompt that was not flushed before the
// program waits for input never arrives, and the test stalls and fails.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "process.h"
#include "transcript.h"

namespace {

using namespace transcript;
using std::chrono::milliseconds;

TEST(Interactive, EachPromptArrivesBeforeTheProgramWaits) {
  Session session;
  ASSERT_TRUE(session.waitForEnding(countPrompt()));
  session.send("2\n");
  ASSERT_TRUE(session.waitForEnding(pairPrompt(2)));
  session.send("zero\n");
  ASSERT_TRUE(session.waitForEnding(kRetry));
  session.send("0\n");
  // Both ids are read before anything is tested, with no prompt between.
  EXPECT_FALSE(session.waitForEnding(pairPrompt(2), milliseconds(200)));
  session.send("1\n");
  ASSERT_TRUE(session.waitForEnding(adjacency({"1, ", "0, "}) + pairPrompt(2)));
  session.send("-1 -1\n");
  ASSERT_TRUE(session.waitForEnding(verdict(true)));
  EXPECT_EQ(0, session.finish());
}

TEST(Interactive, ALoneNegativeValueWaitsForItsPartner) {
  Session session;
  ASSERT_TRUE(session.waitForEnding(countPrompt()));
  session.send("2\n");
  ASSERT_TRUE(session.waitForEnding(pairPrompt(2)));
  session.send("-1\n");
  EXPECT_FALSE(session.waitForEnding(kReady, milliseconds(200)));
  EXPECT_EQ(opening(2) + pairPrompt(2), session.output());
  session.send("0\n");
  ASSERT_TRUE(session.waitForEnding(verdict(true)));
  EXPECT_EQ(0, session.finish());
}

TEST(Interactive, InputEndingAtAPromptEndsTheDialogue) {
  Session session;
  ASSERT_TRUE(session.waitForEnding(countPrompt()));
  session.send("2\n0 1\n");
  ASSERT_TRUE(session.waitForEnding(adjacency({"1, ", "0, "}) + pairPrompt(2)));
  EXPECT_EQ(0, session.finish());
  EXPECT_EQ(opening(2) + pairPrompt(2) + adjacency({"1, ", "0, "}) + pairPrompt(2) + kReady +
                trace(0, "1, ") + trace(1, "0, ") + arrays("T, T, ", "F, T, ") + verdict(true),
            session.output());
}

}  // namespace
