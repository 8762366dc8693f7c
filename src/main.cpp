#include <unistd.h>

#include <iostream>

#include "descriptor.h"
#include "dialogue.h"
#include "failure.h"

int main() {
  failure::handleOutOfMemory();
  // The dialogue reads std::cin; beneath it, descriptor 0 is read directly,
  // so that input that stalls or fails is not taken for the end of input.
  DescriptorInput standardInput(STDIN_FILENO);
  std::streambuf* const keyboard = std::cin.rdbuf(&standardInput);
  const int status = runDialogue();
  std::cin.rdbuf(keyboard);
  return status;
}
