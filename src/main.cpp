#include "dialogue.h"

int main() { return runDialogue(); }
