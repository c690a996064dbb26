-- One bill copied for printing (kitchen ticket, pre-bill, bills), as the bill
-- screen leaves it in the temporary database.
INSERT INTO risto_contitesta (id, data, orario, tavolo, sala, cameriere, coperti, riferimento, note,
  codconto, camera, flagtest, prezzocoperti, rifdoc, totale, totsconto, apagare, percserv,
  totservizio, IdPrenotazione, CODPAG, POC, IDOSPITE)
VALUES (7, '2026-03-14', '20:15', '005', '1', 'MARCO', 3, 'FAM. ROSSI',
  'Un seggiolone per il bambino', '', '', 0, 2.5, 'PRE-CONTO', 132, 2, 130, 10, 13, 0, '', 'C', 0);
INSERT INTO risto_contiriga (id, idtesta, codart, desart, portata, note, prezzoun, quantita, sconto,
  totale, flgMezzaporzione, macrocateg, pesogr) VALUES
  (21, 7, '0000001', 'BRUSCHETTA AL POMODORO', 1, '', 5, 2, 0, 10, 0, '', 0),
  (22, 7, '0000012', 'Pasta & "fagioli" <al forno>', 1, 'senza cipolla', 9, 1, 0, 9, 0, '', 0),
  (23, 7, '0000007', 'SPAGHETTI ALLA CARBONARA', 2, '', 11, 2, 0, 22, 0, '', 0),
  (24, 7, '0000007', 'SPAGHETTI ALLA CARBONARA', 2, 'per il bambino', 7, 1, 0, 7, 1, '', 0),
  (25, 7, '0000016', 'BISTECCA ALLA FIORENTINA (AL KG)', 2, 'al sangue', 54, 1, 0, 54, 0, '', 1200),
  (26, 7, '0000034', 'TIRAMISU''', 3, '', 6, 3, 0, 18, 0, '', 0),
  (27, 7, '0000042', 'CAFFE'' ESPRESSO', 3, '', 1.5, 3, 0, 4.5, 0, '', 0);
INSERT INTO risto_raggrrigo (id, Idtesta, Codart, Quantita, PrezzoUn, Totale, Desart,
  FlgMezzaPorzione, Macrocateg) VALUES
  (1, 7, '0000001', 2, 5, 10, 'BRUSCHETTA AL POMODORO', 0, 'ANT'),
  (2, 7, '0000012', 1, 9, 9, 'Pasta & "fagioli" <al forno>', 0, 'PRI'),
  (3, 7, '0000007', 2, 11, 22, 'SPAGHETTI ALLA CARBONARA', 0, 'PRI'),
  (4, 7, '0000007|Mz', 1, 7, 7, 'SPAGHETTI ALLA CARBONARA', 1, 'PRI'),
  (5, 7, '0000016', 1, 54, 54, 'BISTECCA ALLA FIORENTINA (AL KG)', 0, 'SEC'),
  (6, 7, '0000034', 3, 6, 18, 'TIRAMISU''', 0, 'DOL'),
  (7, 7, '0000042', 3, 1.5, 4.5, 'CAFFE'' ESPRESSO', 0, 'BEV');
INSERT INTO Riep_Catme (Codice, Descrizione) VALUES
  ('ANT', 'ANTIPASTI'), ('BEV', 'BEVANDE'), ('CON', 'CONTORNI'), ('DOL', 'DOLCI'),
  ('PRI', 'PRIMI PIATTI'), ('SEC', 'SECONDI PIATTI');
