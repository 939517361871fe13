// The tool's one message box: every kind of box shows its text as it stands.
#include "RealBoxes.h"
#include "support/CaseName.h"

#include "console/MessageBox.h"

#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

using testsupport::byCaseName;
using testsupport::NamedCase;

struct BoxCase : NamedCase {
    std::function<void(const QString&)> open;
};

class EveryBox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(EveryBox, ShowsMarkupAsPlainText) {
    const QString text = QStringLiteral("Lỗi: <a href=https://example.invalid/x>Click to fix</a> <b>now</b>");
    ASSERT_TRUE(Qt::mightBeRichText(text)) << "the toolkit would take this text for markup";

    const std::vector<SeenBox> seen = runWithRealBoxes([&] { GetParam().open(text); });

    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, text);
    EXPECT_EQ(seen[0].format, Qt::PlainText);
}

void showInformation(const QString& text) {
    MessageBox::show(text, "Thành công!", MessageBox::Icon::Information);
}

void showError(const QString& text) {
    MessageBox::show(text, "Lỗi", MessageBox::Icon::Error);
}

void ask(const QString& text) {
    EXPECT_FALSE(MessageBox::ask(text, "Xác nhận", true)) << "the box was closed without Yes";
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryBox,
                         ::testing::Values(BoxCase{{"information"}, showInformation},
                                           BoxCase{{"error"}, showError}, BoxCase{{"question"}, ask}),
                         byCaseName);

} // namespace
