#!/usr/bin/python3
# Writes the workbook fixtures of the reader tests: a book made with openpyxl and saved again by
# LibreOffice Calc as .xlsx and as .xls (Excel 97), and a book written by xlwt (.xls).
# Run from this folder: /usr/bin/python3 make_fixtures.py   (needs soffice, openpyxl, xlwt)
import datetime, os, shutil, subprocess, tempfile

import openpyxl
import xlwt

here = os.path.dirname(os.path.abspath(__file__))
tmp = tempfile.mkdtemp()

# Sheet "Контакты": phones as text and as a number, names, a date, a date-time, a time, a
# boolean, a formula, a fraction; sheet "Рассылка" (active): recipients, texts and times.
book = openpyxl.Workbook()
first = book.active
first.title = "Контакты"
first.append(["+79001234567", "Иванов", "Иван", "Иванович"])
first.append([79007654321, "Петров", "Пётр", None])
first.append(["0012", None, "пропуск в середине", None])
first["A5"] = datetime.date(2014, 12, 31)
first["A5"].number_format = "DD.MM.YYYY"
first["B5"] = datetime.datetime(2014, 12, 31, 18, 5, 0)
first["B5"].number_format = "DD.MM.YYYY HH:MM:SS"
first["C5"] = datetime.time(8, 5, 0)
first["C5"].number_format = "H:MM:SS"
first["D5"] = True
first["A6"] = 1.5
first["B6"] = "=A6*2"
first["C6"] = 0.000015
second = book.create_sheet("Рассылка")
for i in range(1, 13):
    second.append([f"+7900000{i:04d}", f"Текст {i}", f"01.01.2027 10:{i:02d}"])
book.active = 1
source = os.path.join(tmp, "source.xlsx")
book.save(source)

profile = "file://" + os.path.join(tmp, "profile")
for target, filt in (("libreoffice.xlsx", "xlsx:Calc MS Excel 2007 XML"),
                     ("libreoffice.xls", "xls:MS Excel 97")):
    out = os.path.join(tmp, "out")
    subprocess.run(["soffice", "-env:UserInstallation=" + profile, "--headless", "--norestore",
                    "--convert-to", filt, "--outdir", out, source], check=True,
                   stdout=subprocess.DEVNULL)
    produced = os.path.join(out, "source." + target.rsplit(".", 1)[1])
    shutil.copy(produced, os.path.join(here, target))

wb = xlwt.Workbook(encoding="utf-8")
a = wb.add_sheet("Первый")
a.write(0, 0, "+79001112233")
a.write(0, 1, "Сидоров")
a.write(1, 0, 79004445566)
a.write(1, 1, 2.25)
date_style = xlwt.easyxf(num_format_str="DD.MM.YYYY")
a.write(2, 0, datetime.date(2020, 2, 29), date_style)
b = wb.add_sheet("Второй")
b.write(0, 0, "активный лист")
b.write(3, 2, "C4")
wb.set_active_sheet(1)
b.set_selected(True)
a.set_selected(False)
wb.save(os.path.join(here, "xlwt.xls"))
shutil.rmtree(tmp)
