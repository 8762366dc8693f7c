#pragma once

#include <memory>
#include <string>
#include <vector>

#include "bipartite.h"
#include "graph.h"
#include "source.h"

// Where a transcript stops being one that bipartite writes, and what it
// should have held there.
struct ReadError {
  long line;             // counted from 1
  std::string expected;  // "expected ..." and, at the end, what was found;
                         // or what is wrong with the transcript as a whole
};

// A pair the dialogue read and handled, as the transcript shows it.
struct EntryPair {
  enum class Outcome { kAdded, kOutOfBounds, kLoop, kRepeat };
  Outcome outcome;
  int a;                // the pair's ids, as its message shows them: as typed, but for
  int b;                // an added edge's, which only the dump shows, a < b
  int retries;          // how often the prompt asked again, a token not an integer
  std::string message;  // a rejected pair's message lines, exactly; else empty
};

// Reads a session's transcript (bipartite's standard output) and proves it:
// it replays every pair's messages and every adjacency dump with the graph's
// own code, then the whole analysis with the search's own code, and requires
// the transcript to hold exactly what the replay writes, to its last byte,
// as editors and systems leave it (see Source): with carriage returns, with
// the spaces that end lines stripped, and with empty lines after the verdict.
// It keeps the replayed graph and search, never the transcript: its memory
// follows the graph, not the length of the session.
class TranscriptReader {
 public:
  // Reads from source, which stays the caller's and must outlive the reader.
  // With recordSteps, the replayed search records its steps (steps()), which
  // the pictures and the page read; the text report needs none. With
  // recordPairs, the replayed dialogue records its pairs (pairs()), which
  // the page replays.
  explicit TranscriptReader(Source& source, bool recordSteps = false, bool recordPairs = false)
      : source_(source), recordSteps_(recordSteps), recordPairs_(recordPairs) {}

  TranscriptReader(const TranscriptReader&) = delete;
  TranscriptReader& operator=(const TranscriptReader&) = delete;
  ~TranscriptReader() = default;

  // Reads the whole transcript. False at the first byte that bipartite
  // could not have written there, with error() saying where and what.
  bool read();

  const ReadError& error() const { return error_; }

  // After a successful read: the session's final graph, and the search
  // replayed over it, whose colours and odd cycle certify its verdict.
  const Graph& graph() const { return *graph_; }
  const Bipartite& search() const { return *search_; }
  // The replayed search's steps, in order; empty unless recordSteps.
  const std::vector<SearchStep>& steps() const { return steps_; }
  // The pairs of the session, in order; empty unless recordPairs.
  const std::vector<EntryPair>& pairs() const { return pairs_; }

 private:
  // Records what was expected at the current line; returns false.
  bool fail(const std::string& what);

  bool readOpening();
  // Why the input holds no title line where it is due, with a hint for the
  // files people hand over in place of a transcript. Always false.
  bool failTitle();

  // Whether the vertex count's prompt is followed by the count typed at a
  // terminal, as in a copy of a terminal's screen.
  bool answerEchoed();

  // One pass of edge entry, from the empty line before its prompt. Sets
  // entryEnded once the pass is the last.
  bool readPass();

  // The message that a rejected pair wrote after its prompt, replayed.
  bool readRejection();

  // The adjacency dump after a pair: the graph as it was, grown by the
  // pair's edge when edgeAdded.
  bool readDump(bool edgeAdded, long promptLine);

  bool readAnalysis();

  // Takes an integer as the output writes it, into n.
  bool readNumber(int& n);

  Source& source_;
  std::unique_ptr<Graph> graph_;       // owns the graph the session built
  std::unique_ptr<Bipartite> search_;  // owns the replayed search
  bool recordSteps_;
  std::vector<SearchStep> steps_;
  bool recordPairs_;
  std::vector<EntryPair> pairs_;
  int retries_ = 0;  // the prompts the pair being read asked again
  std::string pairPrompt_;
  // The lines of the last adjacency dump, each vertex's, with their line
  // ends; empty until the first dump.
  std::string dump_;
  bool entryEnded_ = false;
  ReadError error_{0, {}};
};
