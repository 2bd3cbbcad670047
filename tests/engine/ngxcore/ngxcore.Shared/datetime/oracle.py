#!/usr/bin/python3
"""Answers the date/time tests from independent libraries, one line per input line:

    icu SECONDS LOCALE PATTERN     the instant formatted by ICU's SimpleDateFormat
    months Y M D N                 the date N months later (python-dateutil relativedelta)
    years Y M D N                  the date N years later
    month Y M FIRST                each day's column,row in the month's weeks (calendar.monthcalendar),
                                   FIRST the first weekday with 0 = Sunday
"""
import calendar
import sys
from datetime import date

from dateutil.relativedelta import relativedelta
from icu import Locale, SimpleDateFormat

formats = {}
for line in sys.stdin.read().split("\n"):
    if not line:
        continue
    kind, rest = line.split("\t", 1)
    if kind == "icu":
        seconds, locale, pattern = rest.split("\t", 2)
        key = (locale, pattern)
        if key not in formats:
            formats[key] = SimpleDateFormat(pattern, Locale(locale))
        print(formats[key].format(float(seconds)))
    elif kind == "month":
        y, m, first = (int(v) for v in rest.split("\t"))
        weeks = calendar.Calendar((first + 6) % 7).monthdayscalendar(y, m)
        cells = {day: (c, r) for r, week in enumerate(weeks) for c, day in enumerate(week) if day}
        print(" ".join("%d,%d" % cells[day] for day in sorted(cells)))
    else:
        y, m, d, n = (int(v) for v in rest.split("\t"))
        shift = relativedelta(months=n) if kind == "months" else relativedelta(years=n)
        r = date(y, m, d) + shift
        print("%04d-%02d-%02d" % (r.year, r.month, r.day))
