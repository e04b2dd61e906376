// The blacklist window's texts (its rules are tested with the model: tests/unit/model).
#include "contacts/Blacklist.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(Blacklist, captions) {
    EXPECT_EQ(contacts::BlacklistCaption("Vestrel"), " Vestrel :: Черный список");
    EXPECT_EQ(contacts::BlacklistCounter(12, 3), " Контакты [12/3]: ");
}

}  // namespace
