-- The hotel situation list and the copy of one booking's pre-bill.
INSERT INTO Tmp_Prenotazioni (Id, Data, DataInizio, DataFine, dataPartenza, Camera, Tipocamera,
  Posti, giorni, CodConto, Ragsoc, Riferimento, PrezzoGiorno, sconto, Codpag, Rifdoc, IdOspite,
  Ospite, TotAddebiti, totpernott, tOTALE) VALUES
  (1, '2026-03-09', '2026-03-10', '2026-03-12', '2026-03-13', '101', 'Doppia', 3, 3, '', '',
   'ROSSI MARIO', 80, 10, 'CONT', '2026R200000001', 1, 'ROSSI MARIO', 45, 240, 275),
  (2, '2026-03-01', '2026-03-11', '2026-03-13', '2026-03-14', '203', 'Matrimoniale', 2, 3,
   '02010002', 'MÜLLER & SÖHNE GMBH', 'MÜLLER HANS', 110, 0, '', 'PRE-CONTO ***', 4, 'MÜLLER HANS',
   0, 330, 330),
  (3, '2026-03-05', '2026-03-12', '2026-03-13', '2026-03-14', '104', 'Tripla', 4, 2, '02010003',
   'STUDIO D''ANGELO', 'D''ANGELO GIUSEPPE', 105, 0, 'RDVF', '2026O200000002', 3,
   'D''ANGELO GIUSEPPE', 12.5, 210, 222.5);
INSERT INTO TABFAT01 (TIPDOC, Anndoc, Numdoc, Rifdoc, datdoc, codage, TotaleMerce, Tot004, Tot001)
VALUES ('CA', '2026', 1, '2026CA00000001', '2026-03-13', '101', 285, 10, 275);
INSERT INTO TABFAT02 (Tipdoc, Anndoc, Numdoc, Rifdoc, Numrig, Codart, Desart, Aliva, Quanti, Prezzo,
  Vnetto, CodMer) VALUES
  ('CA', '2026', 1, '2026CA00000001', 1, 'PERN03', 'PERNOTTAMENTO CAMERA DOPPIA', '10', 3, 80, 80,
   'SER'),
  ('CA', '2026', 1, '2026CA00000001', 2, 'PASTI', 'PASTO 2 COPERTI', '10', 1, 37.5, 37.5, 'SER'),
  ('CA', '2026', 1, '2026CA00000001', 3, '0000039', 'ACQUA MINERALE 0,75 L', '10', 3, 2.5, 7.5,
   'BEV');
INSERT INTO Riep_Catme (Codice, Descrizione) VALUES ('BEV', 'BEVANDE'), ('SER', 'SERVIZI');
-- The planning's week as the grid showed it.
INSERT INTO Tmp_Planning (Riga, Camera, Giorno1, Sfondo1, Colore1, Grassetto1, Giorno2, Sfondo2, Colore2, Grassetto2, Giorno3, Sfondo3, Colore3, Grassetto3, Giorno4, Sfondo4, Colore4, Grassetto4, Giorno5, Sfondo5, Colore5, Grassetto5, Giorno6, Sfondo6, Colore6, Grassetto6, Giorno7, Sfondo7, Colore7, Grassetto7) VALUES
  (1, '101', 'ROSSI MARIO GITA', '#ff8000', '#000000', 1, 'ROSSI MARIO GITA', '#ff8000', '#000000', 1, 'ROSSI MARIO GITA', '#ff8000', '#000000', 1, '', '#ffffff', '#000000', 0, '', '#ffffff', '#000000', 0, '', '#ffffff', '#000000', 0, '', '#ffffff', '#000000', 0),
  (2, '102', '', '#ffffff', '#000000', 0, '', '#ffffff', '#000000', 0, '', '#ffffff', '#000000', 0, '', '#ffffff', '#000000', 0, 'MÜLLER HANS', '#ffff00', '#ff00ff', 0, 'D''ANGELO GIUSEPPE', '#400000', '#ffffff', 0, '', '#ffffff', '#000000', 0);
