-- Two drives, their folders (one nested) and ten takes, for the browsing models. Run with the
-- sqlite3 command line into a clip database whose tables are made already.
INSERT INTO drives (id, label, serial, dirpath) VALUES
  (1, 'MEDIA1', 'WD-1', 'E:'),
  (2, 'MEDIA2', 'WD-2', 'F:');
INSERT INTO paths (id, dirpath, drive_id, parent_path_id) VALUES
  (1, '\', 1, 0),
  (2, '\', 2, 0),
  (3, '\Project\', 1, 1),
  (4, '\Project\Day1\', 1, 3),
  (5, '\Other\', 1, 1),
  (6, '\Show\', 2, 2);
-- fps codes: 0 23.98, 2 25, 3 29.97, 5 50, 6 59.94; codec 3 ProRes, 2 DNxHD; wrapper 1 MOV, 5 MXF.
INSERT INTO takes (id, name, path_id, codec, quality, resolution, fps, interlaced, dropframe,
                   startTimecodeFrames, durationFrames, audioChannels, wrapper, pixelFormat) VALUES
  (1, 'A001_C001.mov', 4, 3, 102, 5, 3, 0, 1, 107892, 1800, 2, 1, 2),
  (2, 'A001_C002.mov', 4, 3, 102, 5, 5, 0, 0, 180002, 100, 1, 1, 2),
  (3, 'a001_C003.mxf', 4, 2, 1001, 4, 5, 1, 0, 90000, 250, 0, 5, 1),
  (4, 'B002_C001.mov', 4, 3, 101, 5, 2, 0, 1, 90000, 1500, 8, 1, 2),
  (5, 'B002_C002.mov', 4, 3, 101, 5, 6, 0, 1, 215784, 3600, 2, 1, 2),
  (6, 'C003_C001.mov', 3, 3, 102, 5, 0, 0, 0, 86400, 48, 2, 1, 2),
  (7, 'C003_C002.mov', 3, 3, 102, 5, 3, 0, 0, 108000, 30, 2, 1, 2),
  (8, 'D004_C001.mov', 5, 3, 102, 5, 2, 0, 0, 0, 25, 2, 1, 2),
  (9, 'E005_C001.mov', 6, 3, 102, 5, 5, 0, 0, 0, 3000, 2, 1, 2),
  (10, 'E005_C002.mov', 6, 3, 102, 5, 3, 0, 1, 17982, 17982, 2, 1, 2);
INSERT INTO projects (id, name, mode, idx) VALUES
  (1, 'News', 'normal', 1),
  (2, 'Sport', 'normal', 2),
  (3, 'Drama', 'normal', 3);
