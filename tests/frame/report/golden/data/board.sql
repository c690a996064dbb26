-- The bills selected on the table situation board, copied for printing.
INSERT INTO risto_contitesta (id, data, orario, tavolo, sala, cameriere, coperti, riferimento, note,
  codconto, camera, flagtest, prezzocoperti, rifdoc, totale, totsconto, apagare, percserv,
  totservizio, IdPrenotazione, CODPAG, POC, IDOSPITE) VALUES
  (3, '2026-03-13', '12:30', '002', '1', 'GIULIA', 2, 'BIANCHI', '', '', '', 0, 2.5,
   '2026R100000003', 45, 0, 45, 0, 0, 0, 'CONT', 'P', 0),
  (4, '2026-03-13', '20:00', '010', '2', 'ANDREA', 4, 'D''ANGELO & C.', '', '02010001', '', 0, 2.5,
   '2026F100000001', 241.5, 10.5, 231, 0, 0, 0, 'RDVF', 'C', 0),
  (7, '2026-03-14', '20:15', '005', '1', 'MARCO', 3, 'FAM. ROSSI', '', '', '', 0, 2.5,
   'PRE-CONTO', 132, 2, 130, 10, 13, 0, '', 'C', 0),
  (8, '2026-03-14', '21:05', '003', '1', 'MARCO', 12, 'CENA AZIENDALE', '', '', '101', 0, 2.5,
   'ALBERGO', 1234.5, 0, 1234.5, 0, 0, 2, '', 'C', 1);
