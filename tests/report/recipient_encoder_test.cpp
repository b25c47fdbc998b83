#include "outside/recipient_encoder.h"

#include <gtest/gtest.h>

#include "report/recipient_rules.h"

namespace pellorin {

// The configuration module's encoder and Crashpost's decoder share the build's scramble step.
TEST(RecipientEncoder, RoundTripsThroughTheDecoder) {
  ASSERT_EQ(kEncoderScrambleStep, kRecipientScrambleStep);
  for (const std::u16string& clear :
       {std::u16string(u"support@example.org"), std::u16string(u"a"), std::u16string(255, u'z'),
        std::u16string(u"caf\u00e9@example.org")}) {
    const auto encoded = EncodeRecipient(clear, kEncoderScrambleStep);
    ASSERT_TRUE(encoded.has_value());
    EXPECT_EQ(encoded->size(), 510u);
    EXPECT_EQ(RecipientFromConfigValue(*encoded), clear);
  }
}

TEST(RecipientEncoder, RefusesWhatTheFormCannotCarry) {
  EXPECT_FALSE(EncodeRecipient(std::u16string(256, u'z'), kEncoderScrambleStep));
  EXPECT_FALSE(EncodeRecipient(u"\u4e2d@example.org", kEncoderScrambleStep));
  EXPECT_FALSE(EncodeRecipient(std::u16string(u"a\0b", 3), kEncoderScrambleStep));
}

}  // namespace pellorin
