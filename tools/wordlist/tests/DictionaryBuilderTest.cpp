#include <gtest/gtest.h>
#include "DictionaryBuilder.h"
TEST(DictionaryBuilder, Placeholder) {}
