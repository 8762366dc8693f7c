#include <unistd.h>

#include <iostream>
#include <new>

#include "dialogue.h"
#include "failure.h"
#include "input.h"
#include "output.h"

namespace {

// The text already formed (a prompt) is written before the program ends.
void outOfMemory() {
  output::flush();
  failure::fail("out of memory");
}

}  // namespace

int main() {
  // A failed allocation ends the program with status 2; it never throws.
  std::set_new_handler(outOfMemory);
  // The dialogue reads std::cin; beneath it, descriptor 0 is read directly,
  // so that input that stalls or fails is not taken for the end of input.
  DescriptorInput standardInput(STDIN_FILENO);
  std::streambuf* const keyboard = std::cin.rdbuf(&standardInput);
  const int status = runDialogue();
  std::cin.rdbuf(keyboard);
  return status;
}
