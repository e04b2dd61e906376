/*
 * Transliterates text with a table of "find=replacement" pairs. Init loads the two fixed tables,
 * and Trans runs one table over a text in list order, then restores the Latin insert macros.
 */
#include "messaging/TTranslit.h"

void TTranslit::Init() {
    static const char16_t* const kFL[] = {
        u"а=a",  u"А=A",  u"б=b",  u"Б=B",  u"в=v",  u"В=V",  u"г=g",  u"Г=G",    u"д=d",
        u"Д=D",  u"е=e",  u"Е=E",  u"ё=e",  u"Ё=E",  u"ж=zh", u"Ж=Zh", u"з=z",    u"З=Z",
        u"и=i",  u"И=I",  u"й=y",  u"Й=Y",  u"к=k",  u"К=K",  u"л=l",  u"Л=L",    u"м=m",
        u"М=M",  u"н=n",  u"Н=N",  u"о=o",  u"О=O",  u"п=p",  u"П=P",  u"р=r",    u"Р=R",
        u"с=s",  u"С=S",  u"т=t",  u"Т=T",  u"у=u",  u"У=U",  u"ф=f",  u"Ф=F",    u"х=kh",
        u"Х=Kh", u"ц=ts", u"Ц=Ts", u"ч=ch", u"Ч=Ch", u"ш=sh", u"Ш=Sh", u"щ=shch", u"Щ=Shch",
        u"ъ=",   u"Ъ=",   u"ы=y",  u"Ы=Y",  u"ь=",   u"Ь=",   u"э=e",  u"Э=E",    u"ю=yu",
        u"Ю=Yu", u"я=ya", u"Я=Ya"};
    static const char16_t* const kBL[] = {
        u"zh=ж", u"Zh=Ж", u"shch=щ", u"Shch=Щ", u"sh=ш", u"Sh=Ш", u"yu=ю", u"Yu=Ю",
        u"ya=я", u"Ya=Я", u"kh=х",   u"Kh=Х",   u"ts=ц", u"Ts=Ц", u"ch=ч", u"Ch=Ч",
        u"a=а",  u"A=А",  u"b=б",    u"B=Б",    u"c=с",  u"C=С",  u"d=д",  u"D=Д",
        u"e=е",  u"E=Е",  u"f=ф",    u"F=Ф",    u"g=г",  u"G=Г",  u"h=х",  u"H=Х",
        u"i=и",  u"I=И",  u"j=й",    u"J=Й",    u"k=к",  u"K=К",  u"l=л",  u"L=Л",
        u"m=м",  u"M=М",  u"n=н",    u"N=Н",    u"o=о",  u"O=О",  u"p=п",  u"P=П",
        u"r=р",  u"R=Р",  u"s=с",    u"S=С",    u"t=т",  u"T=Т",  u"u=ю",  u"U=Ю",
        u"v=в",  u"V=В",  u"x=х",    u"X=Х",    u"y=й",  u"Y=Й",  u"z=з",  u"Z=З"};
    // Clearing first lets Init run again without doubling the pairs.
    FL.Clear();
    BL.Clear();
    for (const char16_t* p : kFL) FL.Add(QString::fromUtf16(p));
    for (const char16_t* p : kBL) BL.Add(QString::fromUtf16(p));
}

QString TTranslit::Trans(const QString& S, const LineList& TL) const {
    // Pairs are applied one after another over the whole text, as the tables are ordered for
    // (a group such as "sh" must be taken before its single letters).
    QString t = S;
    // Each pair works on the output of the earlier pairs. With BL, "shch" comes before "sh", so
    // "shch" becomes "щ" rather than "ш" followed by "ch".
    for (int i = 0; i < TL.Count(); ++i) {
        const QString find = TL.Name(i);
        // Pairs with an empty left side are skipped.
        if (!find.isEmpty()) t.replace(find, TL.ValueFromIndex(i));
    }
    // With BL, "%FIO" would become "%ФИО"; these pairs turn it back. "%ФИО" is listed before the
    // single letters so that it is restored as a whole.
    static const char16_t* const kRestore[][2] = {
        {u"%ФИО", u"%FIO"}, {u"%Д", u"%D"}, {u"%Ф", u"%F"}, {u"%И", u"%I"}, {u"%О", u"%O"}};
    for (const auto& r : kRestore) t.replace(QString::fromUtf16(r[0]), QString::fromUtf16(r[1]));
    return t;
}
