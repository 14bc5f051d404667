#include "editors/editor_fields.h"

#include "editors/date_picker.h"
#include "engine/table/dbf_table.h"
#include "store/issue_stamps.h"
#include "store/plain_tool_tip.h"
#include "store/text_codec.h"

#include <QLineEdit>

#include <string>

namespace quorvel::editors {

namespace {

// The longest text a box shows without a hint.
constexpr int kHintThreshold = 30;

}  // namespace

QString fieldText(const engine::TDbfTable& table, int field, const store::TextCodec& codec) {
    return codec.decode(table.GetEditText(field));
}

void setFieldText(engine::TDbfTable& table, int field, const QString& text,
                  const store::TextCodec& codec) {
    const QByteArray bytes = codec.encode(text);
    table.SetEditText(field,
                      std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void setDateField(engine::TDbfTable& table, int field, const DatePicker& picker) {
    table.SetEditText(
        field, store::dateFieldText(table, store::PickedDate{picker.date(), picker.isTicked()}));
}

void showLongTextHint(QLineEdit& box) {
    const QString text = box.text();
    box.setToolTip(text.size() > kHintThreshold ? store::plainToolTip(text) : QString());
}

}  // namespace quorvel::editors
