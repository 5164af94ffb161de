"""Writes ROWS rows of ICD-O-2 codes (site,histology,behavior a line, no
header) as registry data holds them: a few thousand combinations of common
sites, histologies and behaviors, some written C50.9 and 8140/3, some
invalid, some modern records without ICD-O-2 codes.

Usage: make_rows.py ROWS OUT.csv"""
import random
import sys

rows, out = int(sys.argv[1]), sys.argv[2]
chance = random.Random(20240601)
sites = [f"C{n:03d}" for n in range(0, 810, 7)] + ["C809", "C500", "C619", "C180", "C341"] * 10 + ["D500", "C81"]
histologies = [str(8000 + 10 * n) for n in range(0, 199)] + ["8140", "8500", "8070", "8120", "9731"] * 20 + ["7999"]
behaviors = ["3"] * 12 + ["2", "0", "1", "9"]
with open(out, "w") as file:
    for _ in range(rows):
        pick = chance.random()
        site, histology, behavior = chance.choice(sites), chance.choice(histologies), chance.choice(behaviors)
        if pick < 0.05:
            histology = behavior = ""  # a modern record
        elif pick < 0.15 and len(site) == 4:
            site, histology, behavior = f"{site[:3]}.{site[3]}", f"{histology}/{behavior}", ""
        file.write(f"{site},{histology},{behavior}\n")
