#!/usr/bin/env python3
# Writes what a Garmin USB receiver sends for a session and two position requests, from the
# receiver's packet tables: "session started", then satellite data and a position record (the
# second pair in the other order), each packet a 12-byte little-endian header and its data.
# Usage: garmin_journey.py <file> <latitude> <longitude> <altitude> (degrees, metres); the first
# fix lies one degree south-west of the second, which is the one given.
import math
import struct
import sys


def packet(kind, pid, data=b""):
    return struct.pack("<B3xH2xI", kind, pid, len(data)) + data


def position(lat, lon, alt):
    # altitude, position/horizontal/vertical error, fix, time of week, latitude, longitude
    # (radians), east/north/up velocity, mean sea level height, leap seconds, days since 1989.
    return struct.pack("<4fhd2d4fhi", alt, 3.0, 2.0, 4.0, 3, 3600.0, math.radians(lat), math.radians(lon),
                       0.5, 0.25, 0.0, alt - 2.0, 18, 12000)


path, lat, lon, alt = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4])
satellites = packet(20, 114, bytes(range(84)))
with open(path, "wb") as out:
    out.write(packet(0, 6, b"\x01\x00\x00\x00"))
    out.write(satellites + packet(20, 51, position(lat - 1, lon - 1, alt)))
    out.write(packet(20, 51, position(lat, lon, alt)) + satellites)
