/*
 * Holds the single process-wide notices list and the standard lines that fill it.
 */
#include "model/Notices.h"

namespace notices {

LineList& List() {
    // A function-local static: built on the first call and shared by every later caller.
    static LineList list;
    return list;
}

void FillStandard(LineList& list) {
    // Clearing first means refilling never duplicates the notices and drops any attached objects.
    list.Clear();
    // Every standard notice carries code 1, so all of them show in the same colour.
    list.Add(QStringLiteral(
        "1=Вы используете программу Vestrel. Коллектив разработчиков желает Вам приятной "
        "работы"));
    // The contact texts come from the header constants, read as null-terminated UTF-16, so every
    // place quoting them shares one value.
    list.Add(QStringLiteral("1=Все ваши вопросы и пожелания вы можете отправлять нам на адрес: ") +
             QString::fromUtf16(kSupportEmail) +
             QStringLiteral(". Ни одно Ваше обращение не окажется без внимания"));
    list.Add(QStringLiteral(
        "1=Двойным нажатием указателя мыши на контакт(адресат) в списке контактов рассылки Вы "
        "сможете отправлять сообщения отдельным контактам(адресатам)"));
    list.Add(
        QStringLiteral("1=Вы можете получать информацию об обновлении программы на нашем сайте: ") +
        QString::fromUtf16(kSite));
    list.Add(QStringLiteral(
        "1=Вы можете использовать клавишу Delete для удаления контактов, групп, адресных книг"));
    list.Add(QStringLiteral(
        "1=Вы можете использовать клавишу Insert для добавления контактов, групп, адресных книг "
        "и счетов"));
    list.Add(
        QStringLiteral("1=С помощью клавиши Пробел (Space) вы можете отредактировать контакт"));
    list.Add(
        QStringLiteral("1=Вы можете заказать счет на приобретение СМС прямо через нашу программу"));
    list.Add(QStringLiteral("1=Вы можете воспользоваться фильтрами для поиска контактов"));
    list.Add(QStringLiteral(
        "1=Вы можете загружать свои контакты из форматов vCard, Microsoft Excel или Drobnik 3.х, "
        "а также сохранять их в этих форматах"));
}

}  // namespace notices
