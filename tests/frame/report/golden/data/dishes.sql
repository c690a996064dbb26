-- The dish list copy and the dish statistics of a period.
INSERT INTO Articoli (CODART, DESART, UNMIS, ALIVA, CATMERCE, NOTE, CATINV, RAGSTA, PREZZO1, PREZZO2)
VALUES
  ('0000001', 'BRUSCHETTA AL POMODORO', 'NR', '10', 'ANT', '', 'CAS', 'VEG', 5, NULL),
  ('0000003', 'CAPRESE DI BUFALA', 'NR', '10', 'ANT', 'mozzarella di Paestum', 'CAS', 'VEG', 10, 6),
  ('0000004', 'CARPACCIO DI MANZO', 'NR', '10', 'ANT', '', 'CAS', '', 12, NULL),
  ('0000012', 'Pasta & "fagioli" <al forno>', 'NR', '10', 'PRI', '', 'CAS', 'VEG', 9, 5.5),
  ('0000016', 'BISTECCA ALLA FIORENTINA (AL KG)', 'FO', '10', 'SEC', 'prezzo al kg', '', '', 45,
   NULL);
INSERT INTO gruppi1 (CODICE, DESCRIZIONE) VALUES ('CAS', 'DELLA CASA');
INSERT INTO gruppi2 (CODICE, DESCRIZIONE) VALUES ('VEG', 'VEGETARIANO');
INSERT INTO tmp_statpiatti (Codart, Desart, Catmerce, QtaPranzo, QtaCena, ImportoPranzo,
  ImportoCena) VALUES
  ('0000001', 'BRUSCHETTA AL POMODORO', 'ANT', 4, 10, 20, 50),
  ('0000003', 'CAPRESE DI BUFALA', 'ANT', 2.5, 0, 21, 0),
  ('0000012', 'Pasta & "fagioli" <al forno>', 'PRI', 0, 3, 0, 27),
  ('0000016', 'BISTECCA ALLA FIORENTINA (AL KG)', 'SEC', 1, 24, 54, 1296);
INSERT INTO Riep_Catme (Codice, Descrizione) VALUES
  ('ANT', 'ANTIPASTI'), ('PRI', 'PRIMI PIATTI'), ('SEC', 'SECONDI PIATTI');
